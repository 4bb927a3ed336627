// register_analytics_services.cpp: the analytics room's rows of the service registry: the three
// Firebase services and their dependency check, the engagement catalogue and the four
// attribution services, each with the factory the container makes it with.
#include "game/analytics/appsflyer_service.h"
#include "game/analytics/engagement_analytics.h"
#include "game/analytics/firebase_analytics_service.h"
#include "game/analytics/firebase_messaging_service.h"
#include "game/analytics/firebase_remote_config_service.h"
#include "game/analytics/google_service_checker.h"
#include "game/services/service_registry.h"

namespace glyph {

void RegisterAnalyticsServices() {
  ServiceRegistry::Provide("FirebaseAnalyticsService", SceneComponentFactory<FirebaseAnalyticsService>());
  ServiceRegistry::Provide("FirebaseMessagingService", SceneComponentFactory<FirebaseMessagingService>());
  ServiceRegistry::Provide("FirebaseRemoteConfigService", SceneComponentFactory<FirebaseRemoteConfigService>());
  ServiceRegistry::Provide("GoogleServiceChecker", SceneComponentFactory<GoogleServiceChecker>());
  ServiceRegistry::Provide("EngagmentAnalytics", PlainObjectFactory<EngagmentAnalytics>());
  ServiceRegistry::Provide("AppsflyerAndroidService", SceneComponentFactory<AppsflyerAndroidService>());
  ServiceRegistry::Provide("AppsflyerWindowsService", SceneComponentFactory<AppsflyerWindowsService>());
  ServiceRegistry::Provide("AppsflyerMacService", SceneComponentFactory<AppsflyerMacService>());
  ServiceRegistry::Provide("AppsflyerIosService", SceneComponentFactory<AppsflyerIosService>());
}

}  // namespace glyph

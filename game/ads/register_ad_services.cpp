// register_ad_services.cpp: the ad room's rows of the service registry.
#include "game/ads/ads_context.h"
#include "game/ads/ironsource_banner.h"
#include "game/ads/ironsource_interstitial.h"
#include "game/ads/ironsource_rewarded_video.h"
#include "game/ads/ironsource_service.h"
#include "game/services/service_registry.h"

namespace glyph {

// Gives the service registry a factory under each string key: scene-component factories for four
// services and a plain-object factory for AdsContext. The compiler can't check the keys, and the
// banner's has a small s where the other IronSource keys have a capital.
void RegisterAdServices() {
  ServiceRegistry::Provide("IronsourceBanner", SceneComponentFactory<IronsourceBanner>());
  ServiceRegistry::Provide("IronSourceInterstitial", SceneComponentFactory<IronSourceInterstitial>());
  ServiceRegistry::Provide("IronSourceRewardedVideo", SceneComponentFactory<IronSourceRewardedVideo>());
  ServiceRegistry::Provide("IronSourceService", SceneComponentFactory<IronSourceService>());
  ServiceRegistry::Provide("AdsContext", PlainObjectFactory<AdsContext>());
}

}  // namespace glyph

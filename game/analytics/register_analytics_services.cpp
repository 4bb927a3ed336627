// register_analytics_services.cpp: the analytics room's rows of the service registry. Each class
// of this room that the container creates provides its factory here, e.g.
//   ServiceRegistry::Provide("EngagmentAnalytics", PlainObjectFactory<EngagmentAnalytics>());
// Rows left without a factory are not built into this program and are not injected.
#include "game/services/service_registry.h"

namespace glyph {

void RegisterAnalyticsServices() {}

}  // namespace glyph

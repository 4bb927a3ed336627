// register_ad_services.cpp: the ad room's rows of the service registry.
#include "game/ads/ads_context.h"
#include "game/services/service_registry.h"

namespace glyph {

void RegisterAdServices() {
  ServiceRegistry::Provide("AdsContext", PlainObjectFactory<AdsContext>());
}

}  // namespace glyph

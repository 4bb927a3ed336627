// ironsource_service.cpp: the ad network's start-up.
#include "game/ads/ironsource_service.h"

#include "engine/time.h"
#include "game/ads/network/house_ad_network.h"
#include "game/services/bootstrap.h"
#include "game/services/configuration_service.h"

namespace glyph {

void IronSourceService::Startup() {
  auto* loader = Bootstrap::Instance ? Bootstrap::Instance->GetRequiredService<ConfigurationService>() : nullptr;
  if (!loader) return;
  configuration = loader->GetConfiguration<IronSourceService, IronSourceConfiguration>();
  if (!configuration) return;  // the loader has said what is missing; the network stays unstarted
  // The user's consent as the deployment records it: never granted on the user's behalf.
  HouseAdNetwork::SetConsent(configuration->consent);
  const bool debug = Application::isDebugBuild();
  if (debug) HouseAdNetwork::SetAdaptersDebug(true);
  HouseAdNetwork::Init(configuration->GetKey(), {"rewardedvideo", "interstitial", "offerwall", "banner"});
  if (debug) HouseAdNetwork::ValidateIntegration();
}

void IronSourceService::OnApplicationPause(bool paused) { HouseAdNetwork::OnApplicationPause(paused); }

}  // namespace glyph

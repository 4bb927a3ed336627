// service_objects.cpp: creating the kept service objects.
#include "game/services/service_objects.h"

#include "engine/world.h"
#include "game/ads/interstitial_manager.h"
#include "game/services/bootstrap.h"

namespace glyph {

void CreateServiceObjects(World& world) {
  if (!Bootstrap::Instance) {
    GameObject* host = world.CreateObject("Bootstrap");
    host->AddComponent<Bootstrap>();  // injects now; makes itself persistent
  }
  if (!InterstitialManager::Instance) world.CreateObject("InterstitialManager")->AddComponent<InterstitialManager>();
}

}  // namespace glyph

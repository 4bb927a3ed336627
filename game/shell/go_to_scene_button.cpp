// go_to_scene_button.cpp: the interstitial request and the travel, in the same call.
#include "game/shell/go_to_scene_button.h"

#include "engine/log.h"
#include "game/ads/interstitial_manager.h"
#include "game/shell/scene_navigator.h"

namespace glyph {

void GoToSceneButton::GoToScene(const std::string& _scene) {
  if (InterstitialManager::Instance) InterstitialManager::Instance->DisplayInterstitial(placement);
  if (SceneNavigator::Instance) {
    SceneNavigator::Instance->TravelToScene(_scene);
  } else {
    Log::Error("GoToSceneButton: no SceneNavigator in the app: add the scene navigator to the first scene to travel to " +
               _scene);
  }
}

}  // namespace glyph

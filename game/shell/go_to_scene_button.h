// go_to_scene_button.h: a button that leads to another scene: it tells the interstitial trigger
// where it stands (the trigger's rules decide whether an interstitial shows, and only if one is
// ready; the travel never waits for it), then travels through the scene navigator.
#pragma once
#include <string>

#include "engine/component.h"
#include "game/ads/interstitial_manager.h"

namespace glyph {

class GoToSceneButton : public Component {
 public:
  InterstitialPlacement placement = InterstitialPlacement::None;  // where the button stands

  // Bound to the button with the target scene's name.
  void GoToScene(const std::string& _scene);
};

}  // namespace glyph

// go_to_scene_button.h: a button that leads to another scene: it may ask for an interstitial
// first (shown only if one is ready; the travel never waits for it), then travels through the
// scene navigator.
#pragma once
#include <string>

#include "engine/component.h"

namespace glyph {

class GoToSceneButton : public Component {
 public:
  bool display_ad = false;  // show an interstitial before travelling

  // Bound to the button with the target scene's name.
  void GoToScene(const std::string& _scene);
};

}  // namespace glyph

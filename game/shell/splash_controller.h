// splash_controller.h: the first scene. It creates the components that live for the whole app,
// shows the game's name and logo, and after three seconds of game time sends a first-time player
// into the tutorial and everyone else to the selection scene.
#pragma once
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/scene_manager.h"

namespace glyph {

class SplashController : public Component {
 public:
  int32_t first_time = 0;                         // the last value read from the key
  std::string first_time_key = "tutorial_first_open";
  float delay = 3;                                // game seconds before Continue

  void Start() override;
  // Reads the key; a first start stores 1, sets the carrier for the tutorial and travels there.
  void Continue();
};

// The first scene (build index 0): the persistent components, then the splash.
SceneDefinition SplashSceneDefinition();

}  // namespace glyph

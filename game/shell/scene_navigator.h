// scene_navigator.h: the one way to change scene on purpose: the target is written down for the
// loading scene, which loads it in the background. Lives for the whole app; a second navigator
// (a scene that carries its own) destroys itself.
#pragma once
#include <string>

#include "engine/component.h"

namespace glyph {

class SceneNavigator : public Component {
 public:
  static inline SceneNavigator* Instance = nullptr;

  // Sets SceneLoader::TargetScene and replaces every loaded scene with "LoadingScene".
  void TravelToScene(const std::string& _scene);

  void Awake() override;
  void OnDestroy() override;
  ~SceneNavigator() override;
};

// Travels through the live navigator; logs an error and stays when there is none.
void TravelTo(const std::string& scene);

}  // namespace glyph

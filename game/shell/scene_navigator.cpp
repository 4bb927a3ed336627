// scene_navigator.cpp: the first navigator wins and survives scene changes.
#include "game/shell/scene_navigator.h"

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/shell/scene_loader.h"
#include "game/shell/scene_names.h"

namespace glyph {

// Routes travel through the loading scene: the target name goes into SceneLoader::TargetScene,
// where the loader picks it up. The first navigator claims Instance and survives scene changes; a
// later one destroys its own object. TravelTo uses the live navigator, or logs an error and stays
// put.
void SceneNavigator::Awake() {
  Application::SetTargetFrameRate(60);
  if (!Instance) {
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
  } else if (Instance != this) {
    world().DestroyImmediate(gameObject());
  }
}

void SceneNavigator::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

SceneNavigator::~SceneNavigator() {
  if (Instance == this) Instance = nullptr;
}

void SceneNavigator::TravelToScene(const std::string& _scene) {
  // Set before the load, since the loading scene reads it while being built.
  SceneLoader::TargetScene = _scene;
  world().scenes().LoadScene(std::string(kLoadingScene));
}

void TravelTo(const std::string& scene) {
  if (!SceneNavigator::Instance) {
    Log::Error("No SceneNavigator: add the scene navigator to the first scene to travel to " + scene);
    return;
  }
  SceneNavigator::Instance->TravelToScene(scene);
}

}  // namespace glyph

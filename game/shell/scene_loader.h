// scene_loader.h: the loading scene. It waits one second of game time (time runs again first,
// whatever the scene left did to it), then loads TargetScene in the background and fills the bar
// with the load's progress: a song's first load renders its music, and the bar follows the render.
// Esc gives the load up and goes to the selection scene; so does a load its scene's check refuses.
#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"

namespace glyph {

class Image;
class Text;

class SceneLoader : public Component {
 public:
  Image* ProgressBar = nullptr;              // a filled image: fillAmount follows the load
  static inline std::string TargetScene;     // the scene to load next; kept across loads
  // Why the last load was refused (its scene's check failed, e.g. a level that cannot be played):
  // the loader then goes back to the selection scene, which shows it and clears it.
  static inline std::string Refusal;
  Text* status = nullptr;                    // "Loading ..." with the percentage
  float waitSeconds = 1;                     // game time shown before the load begins

  void Start() override;
  void Update() override;
  // Gives the load up (Esc) and travels to the selection scene.
  void Cancel();
  bool loading() const { return load_ != nullptr; }

 private:
  Routine LoadScene(std::string scene);
  std::shared_ptr<AsyncOperation> load_;
  bool cancelled_ = false;
};

// The loading scene: a dark screen with the target's name, a bar and a hint.
SceneDefinition LoadingSceneDefinition();

}  // namespace glyph

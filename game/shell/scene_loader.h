// scene_loader.h: the loading scene. It waits one second of game time (time runs again first,
// whatever the scene left did to it), then loads TargetScene in the background and fills the bar
// with the load's progress: a song's first load renders its music, and the bar follows the render.
// Esc gives the load up and goes to the selection scene; so does a load its scene's check refuses.
// Below the bar it says what is left of the music prepared in the background ("Preparing music 3
// of 7"); S cancels that rest (the render of the song being loaded goes on).
#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/scene_manager.h"

namespace glyph {

class Image;
class MusicPreparation;
class Text;

class SceneLoader : public Component {
 public:
  Image* ProgressBar = nullptr;              // a filled image: fillAmount follows the load
  static inline std::string TargetScene;     // the scene to load next; kept across loads
  // Why the last load was refused (its scene's check failed, e.g. a level that cannot be played):
  // the loader then goes back to the selection scene, which shows it and clears it.
  static inline std::string Refusal;
  Text* status = nullptr;                    // "Loading ..." with the percentage
  Text* music = nullptr;                     // the background preparation's line, empty when none runs
  Text* hint = nullptr;                      // the keys that work here
  MusicPreparation* preparation = nullptr;   // whose rest it shows; null: the process's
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

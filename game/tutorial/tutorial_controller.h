// tutorial_controller.h: the first-run tutorial's teaching panels, its fade and its finish, and
// the small components placed in the tutorial scene: the trigger zones that show a panel and that
// end the tutorial. A tutorial obstacle (obstacles/tutorial_obstacle.h) met in a wrong shape puts
// the figure back to its reset point.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "game/obstacles/tutorial_obstacle.h"

namespace glyph {

class PauseController;
class Transform;

class TutorialController : public Component {
 public:
  static inline TutorialController* Instance = nullptr;

  GameObject* FadePanel = nullptr;        // covers the screen during a fade and at the finish
  std::vector<GameObject*> Tutorials;     // the teaching panels, by index
  // Beside the fade panel's cover: its words for a failed obstacle and for the finish.
  GameObject* fadeRetryNote = nullptr;
  GameObject* fadeFinishNote = nullptr;
  PauseController* pause = nullptr;       // the run's pause: a paused game keeps its time scale
  float panelSeconds = 5.5f;              // game time a shown panel waits before hiding all
  float startPanelSeconds = 1.5f;         // the start's panel, after the run started
  // The panel that teaches drawing: it comes back after each rewind to a gate that was missed.
  static constexpr int32_t kDrawingLesson = 1;

  void ShowTutorial(int32_t index);
  void HideAllTutorials();
  void DisplayFadeEffect();
  void DisplayFadeEffect(Transform* PlayerPosition);
  // The fade routine: the figure stops, the screen fades, the figure is put back at `position`
  // (when given) and time runs slowed for a moment, then everything runs on. Real-time waits.
  Routine Fade(Transform* position);
  void FinishTutorial();
  void RepositionPlayer(Transform* position);
  bool fading() const { return fading_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~TutorialController() override;

 private:
  Routine Finish();
  void SetTimeScale(float scale);  // skipped while the game is paused
  void SetFigureMoving(bool moving);
  bool fading_ = false;
  bool finishing_ = false;
  bool waitingForStart_ = false;  // the start's panel stays until the run starts
  Subscription<TutorialObstacle&> onMissed_;
  Subscription<> onStarted_;
};

// A road zone that shows panel `tutorial` when the figure enters it.
class DisplayTutorial : public Component {
 public:
  int32_t tutorial = 0;
  void OnTriggerEnter(Collider& other) override;
};

// The zone at the end of the tutorial road.
class FinishTutorial : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace glyph

// tutorial_controller.cpp: panels with their timers, the fade and the finish.
#include "game/tutorial/tutorial_controller.h"

#include "engine/physics.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "game/level/level_customization_manager.h"
#include "game/player/player_movement.h"
#include "game/core/run_events.h"
#include "game/core/run_state.h"
#include "game/core/pause_controller.h"
#include "game/core/vocabulary.h"
#include "game/shell/scene_names.h"
#include "game/shell/scene_navigator.h"

namespace glyph {

void TutorialController::Awake() {
  if (!Instance || !Instance->gameObject() || Instance->destroyed()) Instance = this;
  // A tutorial gate met in a wrong shape: the figure goes back before it, which stays.
  onMissed_ = Subscription<TutorialObstacle&>(TutorialObstacle::OnMissed, [this](TutorialObstacle& gate) {
    if (Instance != this) return;
    StartCoroutine(Fade(gate.ResetPoint));
    HideAllTutorials();
  });
  // The start's panel ("Click to run") stays while the player has not started; once the run
  // starts it goes a moment later.
  onStarted_ = Subscription<>(RunEvents::OnGameStarted, [this] {
    if (Instance != this || !waitingForStart_) return;
    waitingForStart_ = false;
    Invoke([this] { HideAllTutorials(); }, startPanelSeconds);
  });
}

void TutorialController::Start() { HideAllTutorials(); }

void TutorialController::OnDestroy() {
  onMissed_.Reset();
  onStarted_.Reset();
  if (Instance == this) Instance = nullptr;
}

TutorialController::~TutorialController() {
  if (Instance == this) Instance = nullptr;
}

void TutorialController::ShowTutorial(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Tutorials.size())) {
    HideAllTutorials();
    return;
  }
  for (int32_t i = 0; i < index; ++i) Tutorials[static_cast<size_t>(i)]->SetActive(false);
  Tutorials[static_cast<size_t>(index)]->SetActive(true);
  const RunState* run = RunState::Instance;
  if (index == 0 && run && !run->GameStarted) {
    waitingForStart_ = true;
    return;
  }
  // Not cancelled by later panels: an earlier timer may hide a later panel early.
  Invoke([this] { HideAllTutorials(); }, panelSeconds);
}

void TutorialController::HideAllTutorials() {
  for (GameObject* panel : Tutorials) panel->SetActive(false);
}

void TutorialController::DisplayFadeEffect() { StartCoroutine(Fade(nullptr)); }

void TutorialController::DisplayFadeEffect(Transform* PlayerPosition) { StartCoroutine(Fade(PlayerPosition)); }

void TutorialController::SetTimeScale(float scale) {
  // A pause during the fade keeps game time stopped; the resume lets it run again.
  if (pause && pause->IS_PAUSED()) return;
  Time::SetTimeScale(scale);
}

void TutorialController::SetFigureMoving(bool moving) {
  RunState* run = RunState::Instance;
  GameObject* figure = run ? run->Player : nullptr;
  if (!figure) return;
  if (auto* movement = figure->GetComponent<PlayerMovement>()) movement->canMove = moving;
}

Routine TutorialController::Fade(Transform* position) {
  fading_ = true;
  SetFigureMoving(false);
  co_await WaitForSecondsRealtime(1);
  if (FadePanel) FadePanel->SetActive(true);
  if (fadeRetryNote) fadeRetryNote->SetActive(true);
  if (fadeFinishNote) fadeFinishNote->SetActive(false);
  co_await WaitForSecondsRealtime(0.5);
  if (position) RepositionPlayer(position);
  // Back before a gate that was missed: how to draw, once more.
  if (position) ShowTutorial(kDrawingLesson);
  SetTimeScale(0.4f);
  co_await WaitForSecondsRealtime(1.1);
  if (FadePanel) FadePanel->SetActive(false);
  SetTimeScale(1);
  SetFigureMoving(true);
  fading_ = false;
}

void TutorialController::RepositionPlayer(Transform* position) {
  RunState* run = RunState::Instance;
  GameObject* figure = run ? run->Player : nullptr;
  if (!figure || !position) return;
  figure->transform().SetPosition(position->position());
  // A jump, not a run: the way back must not sweep through the zones and gates behind.
  if (auto* collider = figure->GetComponent<Collider>()) world().physics().Teleport(collider);
}

void TutorialController::FinishTutorial() {
  if (finishing_) return;  // the zone is met once; a second contact changes nothing
  finishing_ = true;
  StartCoroutine(Finish());
}

Routine TutorialController::Finish() {
  if (FadePanel) FadePanel->SetActive(true);
  if (fadeRetryNote) fadeRetryNote->SetActive(false);
  if (fadeFinishNote) fadeFinishNote->SetActive(true);
  co_await WaitForSecondsRealtime(0.5);
  LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  // The difficulty, obstacle type and song are set before the travel begins, so they are in place
  // when the scene changes.
  carrier->SetDifficulty(DIFFICULTY_TAG::EASY);
  carrier->SetObstacleType(LEVEL_OBSTACLES::PANEL);
  carrier->SetSongName("Divevidav");
  SceneNavigator::Instance->TravelToScene(std::string(kFirstSongScene));
}

void DisplayTutorial::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kTagPlayer) || !TutorialController::Instance) return;
  TutorialController::Instance->ShowTutorial(tutorial);
}

void FinishTutorial::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kTagPlayer) || !TutorialController::Instance) return;
  TutorialController::Instance->FinishTutorial();
}

}  // namespace glyph

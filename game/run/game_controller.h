// game_controller.h: the run of one song in a game scene: score, combo, lives, game over, revive,
// clear and grade. Its shared state (core/run_state.h) and the static events of its turning points
// (core/run_events.h) lie below the rooms, which read them there.
// Names are the game's own, kept letter for letter: `ComoboCountText` is the combo counter's text,
// `BeginReviveProccess` starts a granted revive.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "game/core/run_events.h"
#include "game/core/run_state.h"
#include "game/core/vocabulary.h"

namespace glyph {

class CameraShake;
class MessageController;
class PracticeLoop;
struct PracticePass;
class VideoAddUnit;

class GameController : public RunState {
 public:
  // The controller of the current game scene; the newest one created replaces any earlier (it is
  // RunState::Instance too).
  static inline GameController* Instance = nullptr;

  MessageController* messagesController = nullptr;
  CameraShake* shakeController = nullptr;
  VideoAddUnit* ad_controller = nullptr;          // found on "GameCanvas" at start, if any

  // The run's events (core/run_events.h), under the names the run has always given them.
  static inline Event<>& OnGameStarted = RunEvents::OnGameStarted;
  static inline Event<>& OnGameLost = RunEvents::OnGameLost;
  static inline Event<>& OnRevive = RunEvents::OnRevive;
  static inline Event<>& OnReviveBegin = RunEvents::OnReviveBegin;
  static inline Event<>& OnGameCleared = RunEvents::OnGameCleared;
  // A practice run reached its end (it is not cleared: nothing is graded or saved).
  static inline Event<>& OnPracticeEnded = RunEvents::OnPracticeEnded;

  // RunState's calls (the player's contacts, the revive control).
  void IncreaseScore(int amount) override;
  void IncreaseCombo() override;
  void ReduceLives(int amount) override;
  void BreakCombo() override;
  void AddCurrencyInLevel(int amount) override;
  void ShowMessage(const std::string& messageText, Vec3 Position) override;
  void ShowMessage(const std::string& messageText, Vec3 Position, float delay) override;  // game seconds
  void ShowGooPrompt(Vec3 Position, float delay) override;                                 // game seconds
  void ClearGame(float delay) override;

  void StartGame();
  void EndGame();
  void BeginReviveProccess();  // a revive was granted (a watched video, or granted at once)
  void Revive();
  void ClearGame();
  RANK CalculatePlayerRanking() const;
  // A practice run: the misses so far, and its passes over the practised stretch (kept by its loop).
  int practiceMisses = 0;
  PracticeLoop* practiceLoop = nullptr;
  int PracticePasses() const;  // the clean ones
  std::vector<PracticePass> PracticePassList() const;
  void ManageLivesOnScreen();
  void CallReviveVideo() override;

  GameController() = default;
  ~GameController() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GetLevelStats();
  void LogPractice(const char* event) const;  // "practice_start" | "practice_result"
  void ShowHearts(int shown);  // the first `shown` hearts lit, the rest empty
  void ShowScore();
  Routine DismissStartPanel();
  Routine WaitForRevive();
  Routine ClearGameAfter(float delay);

  Event<>::Token rewardToken_ = 0;
  Ref<GameObject> adOwner_;  // the object carrying ad_controller, to know it still lives
  bool endGamePending_ = false;
  bool clearing_ = false;
  float clearDelay_ = 2;
};

}  // namespace glyph

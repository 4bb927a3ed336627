// game_controller.h: the run of one song in a game scene: score, combo, lives, game over, revive,
// clear and grade; its shared state, read by many components, and the static events of its
// turning points.
// Names are the game's own, kept letter for letter: `ComoboCountText` is the combo counter's text,
// `BeginReviveProccess` starts a granted revive.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "game/core/vocabulary.h"

namespace glyph {

class Animator;
class CameraShake;
class Image;
class MessageController;
class PauseController;
class Text;
class VideoAddUnit;

class GameController : public Component {
 public:
  // The controller of the current game scene; the newest one created replaces any earlier.
  static inline GameController* Instance = nullptr;

  std::string Level_Name;  // the level's key in the player's progress
  bool IsGameOver = false;
  DIFFICULTY_TAG Current_Difficulty = DIFFICULTY_TAG::EASY;
  std::string Song_Name;
  bool GameCleared = false;
  PauseController* pauseController = nullptr;
  MessageController* messagesController = nullptr;
  CameraShake* shakeController = nullptr;
  GameObject* GameClearPanel = nullptr;  // carries the result display (DisplayPlayerRank)
  GameObject* GameOverPanel = nullptr;   // the whole game-over display, with the revive countdown
  GameObject* StartPanel = nullptr;      // its animation has the trigger "Play"
  int score = 0;
  std::vector<Image*> DisplayedLives;    // the hearts in order; each has a child "HeartGlow"
  GameObject* ComboTextObj = nullptr;    // its animation has the flag "InCombo" and the trigger "ComboUp"
  Text* ComoboCountText = nullptr;
  Animator* ComboAnimator = nullptr;     // taken from ComboTextObj at start
  GameObject* FinishPanel = nullptr;     // shown when the goal is reached
  Text* ScoreCounter = nullptr;
  Text* coinText = nullptr;
  GameObject* Player = nullptr;          // found by the tag "Player" at start
  bool GameStarted = false;

  // Static events: process-wide handler lists. Subscribers add when they start, remove when destroyed.
  static inline Event<> OnGameStarted;  // first tap of the run, before GameStarted is set
  static inline Event<> OnGameLost;     // 0.5 s of game time after the last life went
  static inline Event<> OnRevive;       // the run continues after a revive
  static inline Event<> OnReviveBegin;  // a revive was granted; the run waits for a press

  bool ReviveUsed = false;
  int lives = 3;
  int comboCount = 0;
  int maxComboCount = 0;
  int comboConstant = 5;  // every combo count divisible by it earns a praise prompt
  int obtainedCurrency = 0;
  bool pattern_mode_unlocked = false;
  VideoAddUnit* ad_controller = nullptr;          // found on "GameCanvas" at start, if any
  bool video_debug_mode = false;                  // a revive request skips the video
  int revivesUsed = 0;                            // revives of this run, for the run's report
  // The assist showed a gate's pattern on the dots during the run: its clear saves its bests and
  // grade but never unlocks pattern mode, and the result says it was assisted.
  bool assisted = false;

  // Shared state.
  bool IS_GAME_OVER() const { return IsGameOver; }
  bool IS_GAME_CLEAR() const { return GameCleared; }
  DIFFICULTY_TAG Difficulty() const { return Current_Difficulty; }
  const std::string& SongName() const { return Song_Name; }
  int CurrentScore() const { return score; }
  int LIVES() const { return lives; }
  // The figure is meant to be moving with the song: started, not over, not cleared, and not
  // waiting for the press that completes a granted revive.
  bool IsRunning() const { return GameStarted && !IsGameOver && !GameCleared && !waitingForRevive_; }
  bool IsWaitingForRevive() const { return waitingForRevive_; }
  bool GoalReached() const { return goalReached_; }

  // Called by the player's contact handling.
  void IncreaseScore(int amount);
  void IncreaseCombo();
  void ReduceLives(int amount);
  void BreakCombo();
  void AddCurrencyInLevel(int amount);
  void ShowMessage(const std::string& messageText, Vec3 Position);
  void ShowMessage(const std::string& messageText, Vec3 Position, float delay);  // game seconds
  void ShowGooPrompt(Vec3 Position, float delay);                                 // game seconds
  // The goal was reached: the run is cleared `delay` game seconds later. A run whose lives are
  // gone is not cleared: the clear waits for a revive.
  void ClearGame(float delay);

  void StartGame();
  void EndGame();
  void BeginReviveProccess();  // a revive was granted (a watched video, or granted at once)
  void Revive();
  void ClearGame();
  RANK CalculatePlayerRanking() const;
  void ManageLivesOnScreen();
  // The revive control: asks the scene's rewarded-video trigger for a video; without one (or in
  // debug mode) the revive is granted at once.
  void CallReviveVideo();

  GameController() = default;
  ~GameController() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GetLevelStats();
  void ShowScore();
  Routine DismissStartPanel();
  Routine WaitForRevive();
  Routine ClearGameAfter(float delay);

  Event<>::Token rewardToken_ = 0;
  Ref<GameObject> adOwner_;  // the object carrying ad_controller, to know it still lives
  bool endGamePending_ = false;
  bool waitingForRevive_ = false;
  bool goalReached_ = false;
  bool clearing_ = false;
  float clearDelay_ = 2;
};

}  // namespace glyph

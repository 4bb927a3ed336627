// run_state.h: the run of one song as the rooms see it: its shared state, the displays the HUD
// hands it, and the calls a contact or a control makes into it. The run's controller
// (run/game_controller.h) is the one that keeps it; rooms read and call it here, below the run.
// Names are the game's own, kept letter for letter: `ComoboCountText` is the combo counter's text.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "game/core/vocabulary.h"

namespace glyph {

class Animator;
class Image;
class PauseController;
class Text;

class RunState : public Component {
 public:
  // The run of the current game scene; the newest one created replaces any earlier.
  static inline RunState* Instance = nullptr;

  std::string Level_Name;  // the level's key in the player's progress
  bool IsGameOver = false;
  DIFFICULTY_TAG Current_Difficulty = DIFFICULTY_TAG::EASY;
  std::string Song_Name;
  bool GameCleared = false;
  PauseController* pauseController = nullptr;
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

  bool ReviveUsed = false;
  int lives = GameConstants::StartingLives;
  int comboCount = 0;
  int maxComboCount = 0;
  int comboConstant = 5;  // every combo count divisible by it earns a praise prompt
  int obtainedCurrency = 0;
  bool pattern_mode_unlocked = false;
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
  virtual void IncreaseScore(int amount) = 0;
  virtual void IncreaseCombo() = 0;
  virtual void ReduceLives(int amount) = 0;
  virtual void BreakCombo() = 0;
  virtual void AddCurrencyInLevel(int amount) = 0;
  virtual void ShowMessage(const std::string& messageText, Vec3 Position) = 0;
  virtual void ShowMessage(const std::string& messageText, Vec3 Position, float delay) = 0;  // game seconds
  virtual void ShowGooPrompt(Vec3 Position, float delay) = 0;                                 // game seconds
  // The goal was reached: the run is cleared `delay` game seconds later. A run whose lives are
  // gone is not cleared: the clear waits for a revive.
  virtual void ClearGame(float delay) = 0;
  // The revive control: asks the scene's rewarded-video trigger for a video; without one (or in
  // debug mode) the revive is granted at once.
  virtual void CallReviveVideo() = 0;

  ~RunState() override {
    if (Instance == this) Instance = nullptr;
  }

 protected:
  bool waitingForRevive_ = false;
  bool goalReached_ = false;
};

}  // namespace glyph

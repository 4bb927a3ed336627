// game_controller.h: the run of one song in a game scene: its shared state, read by many
// components, and the four static events of its turning points.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "game/run/vocabulary.h"

namespace glyph {

class GameController : public Component {
 public:
  // The controller of the current game scene; the newest one created replaces any earlier.
  static inline GameController* Instance = nullptr;

  // Static events: process-wide handler lists. Subscribers add when they start, remove when destroyed.
  static inline Event<> OnGameStarted;  // first tap of the run, before GameStarted is set
  static inline Event<> OnGameLost;     // 0.5 s of game time after the last life went
  static inline Event<> OnReviveBegin;  // a revive was granted; the run waits for a press
  static inline Event<> OnRevive;       // the run continues after a revive

  std::string Level_Name;  // the level's key in the player's progress
  bool IsGameOver = false;
  DIFFICULTY_TAG Current_Difficulty = DIFFICULTY_TAG::EASY;
  std::string Song_Name;
  bool GameCleared = false;
  GameObject* Player = nullptr;  // found by the tag "Player" at start
  bool GameStarted = false;

  bool IS_GAME_OVER() const { return IsGameOver; }
  bool IS_GAME_CLEAR() const { return GameCleared; }
  DIFFICULTY_TAG Difficulty() const { return Current_Difficulty; }
  const std::string& SongName() const { return Song_Name; }

  GameController() = default;
  ~GameController() override;
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
};

}  // namespace glyph

// game_controller.cpp: registration and start of the run controller.
#include "game/run/game_controller.h"

#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/level/level_customization_manager.h"

namespace glyph {

GameController::~GameController() {
  if (Instance == this) Instance = nullptr;
}

void GameController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GameController::Awake() {
  Instance = this;
  Application::SetTargetFrameRate(60);
}

void GameController::Start() {
  if (auto* carrier = LevelCustomizationManager::Instance) {
    Current_Difficulty = carrier->GetDifficulty();
    Song_Name = carrier->GetSongName();
  } else {
    Current_Difficulty = DIFFICULTY_TAG::EASY;
    Log::Warning("No level customization instance, difficulty will display easy");
  }
  Player = world().FindWithTag(kTagPlayer);
}

}  // namespace glyph

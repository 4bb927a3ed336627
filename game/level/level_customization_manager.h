// level_customization_manager.h: carries the chosen song, difficulty and obstacle mode from the
// scene that chooses to the game scene that plays. One lives for the whole app.
// `LevelCustomizationManager` is the game's name for it; it customizes nothing: it is the carrier of
// the player's choice between scenes.
#pragma once
#include <optional>
#include <string>

#include "engine/component.h"
#include "game/core/vocabulary.h"

namespace glyph {

class LevelCustomizationManager : public Component {
 public:
  static inline LevelCustomizationManager* Instance = nullptr;

  LEVEL_OBSTACLES ObstacleType = LEVEL_OBSTACLES::PANEL;
  DIFFICULTY_TAG Song_Difficulty = DIFFICULTY_TAG::EASY;
  std::optional<std::string> SongName;  // absent until a writer sets it

  void SetObstacleType(LEVEL_OBSTACLES obstacle_type) { ObstacleType = obstacle_type; }
  void SetDifficulty(DIFFICULTY_TAG song_difficulty) { Song_Difficulty = song_difficulty; }
  void SetSongName(const std::string& name) { SongName = name; }
  LEVEL_OBSTACLES GetObstacleType() const { return ObstacleType; }
  DIFFICULTY_TAG GetDifficulty() const { return Song_Difficulty; }
  std::string GetSongName() const { return SongName.value_or(""); }

  void Awake() override;
  void OnDestroy() override;
  ~LevelCustomizationManager() override;
};

}  // namespace glyph

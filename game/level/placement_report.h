// placement_report.h: what the game's own level generator places for a level and a set of
// settings, read back from a headless world: the goal's distance and every placed object in
// placement order. The authoring tool shows it to designers; tests check shipped levels with it.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "game/level/level_data.h"
#include "game/core/vocabulary.h"

namespace glyph {

struct PlacedItem {
  int index = 0;        // the entry's position in Level.Obstacles
  SHAPE shape = SHAPE::SEVEN;
  bool skip = false;
  float z = 0;
};

struct PlacementReport {
  std::optional<float> goal;  // absent when nothing was placed
  std::vector<PlacedItem> placed;
};

struct PlacementSettings {
  std::array<bool, 5> lines{};
  FILTER_MODE filter = FILTER_MODE::NONE;
  std::optional<float> customGoal;
  LEVEL_OBSTACLES mode = LEVEL_OBSTACLES::PANEL;
};

// Places the level in a fresh headless world with the game's catalogue and goal.
PlacementReport PlaceLevel(const LevelData& level, const PlacementSettings& settings);

}  // namespace glyph

// vocabulary.h: the game's shared names and numbers. Stored enumerations keep these numbers forever
// (level files store SHAPE, save files store RANK).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/sprite.h"

namespace glyph {

enum class SHAPE : int32_t {
  SEVEN = 0, L_DOWN = 1, VERTICAL_LINE = 2, V = 3, HORIZONTAL_LINE = 4, SEVEN_INVERTED = 5, L = 6,
  L_INVERTED = 7, DIAGONAL_LINE = 8, Z = 9, HOOK = 10, U_INVERTED = 11, X = 12, HOOK_INVERTED = 13,
  C = 14, N = 15, HOOK_SIDE = 16, U = 17, COIN = 18,
};
// The shapes the figure can take and obstacles demand (every SHAPE but COIN), in stored order. Loops
// over shapes walk this list rather than counting numbers: COIN's number sits among the stored
// ones, so a shape added later (number 19) joins here and nothing else has to know.
inline constexpr std::array<SHAPE, 18> kDrawableShapes = {
    SHAPE::SEVEN, SHAPE::L_DOWN, SHAPE::VERTICAL_LINE, SHAPE::V, SHAPE::HORIZONTAL_LINE, SHAPE::SEVEN_INVERTED,
    SHAPE::L, SHAPE::L_INVERTED, SHAPE::DIAGONAL_LINE, SHAPE::Z, SHAPE::HOOK, SHAPE::U_INVERTED,
    SHAPE::X, SHAPE::HOOK_INVERTED, SHAPE::C, SHAPE::N, SHAPE::HOOK_SIDE, SHAPE::U,
};
// Every stored SHAPE: the drawable ones, then COIN.
inline constexpr auto kAllShapes = [] {
  std::array<SHAPE, kDrawableShapes.size() + 1> all{};
  for (size_t i = 0; i < kDrawableShapes.size(); ++i) all[i] = kDrawableShapes[i];
  all.back() = SHAPE::COIN;
  return all;
}();
inline constexpr int kShapeCount = static_cast<int>(kAllShapes.size());
// The SHAPE a level file's number stands for, if any.
std::optional<SHAPE> ShapeFromNumber(int64_t number);

enum class RANK : int32_t { NONE = -1, BAD = 0, GOOD = 1, PERFECT = 2 };
enum class FILTER_MODE : int32_t { NONE = 0, ONE_EACH_TWO = 1, SELECTED = 2, ONE_EACH_TWO_SELECTED = 3 };
enum class LEVEL_BUTTON_STATUS : int32_t { UNLOCKED = 0, CURRENCY_LOCKED = 1, VIDEO_LOCKED = 2 };
enum class LEVEL_OBSTACLES : int32_t { PANEL = 0, PATTERN = 1 };
enum class DIFFICULTY_TAG : int32_t { EASY = 0, MEDIUM = 1, HARD = 2 };
enum class SWIPE_DIRECTIONS : int32_t { UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3 };

// Names as written in code, for logs, tools and JSON; and the reverse lookups (nullopt when unknown).
std::string_view ToString(SHAPE v);
std::string_view ToString(RANK v);
std::string_view ToString(FILTER_MODE v);
std::string_view ToString(LEVEL_BUTTON_STATUS v);
std::string_view ToString(LEVEL_OBSTACLES v);
std::string_view ToString(DIFFICULTY_TAG v);
std::string_view ToString(SWIPE_DIRECTIONS v);
std::optional<SHAPE> ShapeFromString(std::string_view name);
std::optional<RANK> RankFromString(std::string_view name);
std::optional<FILTER_MODE> FilterModeFromString(std::string_view name);
std::optional<LEVEL_OBSTACLES> ObstacleModeFromString(std::string_view name);
std::optional<DIFFICULTY_TAG> DifficultyFromString(std::string_view name);

inline bool IsCoin(SHAPE s) { return s == SHAPE::COIN; }
// Grades compare by number: NONE < BAD < GOOD < PERFECT.
inline bool IsBetter(RANK a, RANK b) { return static_cast<int32_t>(a) > static_cast<int32_t>(b); }

// One entry of the figure's appearance table.
struct TRANSFORMATION {
  SHAPE Shape = SHAPE::SEVEN;
  glyph::Sprite Sprite;
  glyph::Color Color;
};

struct GameConstants {
  static inline const float PlayerSpeed = 7.0f;         // world units per second; also seconds -> road distance
  static inline const float OcclusionDistance = 40.0f;  // hidden road objects show within this distance
  static inline const int StartingLives = 3;            // a run's lives at its start and after a revive
};

// A count as a word for the game's texts ("Three fresh lives"), capitalised or not; past twelve, digits.
std::string CountWord(int count, bool capital);

// Tags and names components find each other by.
inline constexpr std::string_view kTagPlayer = "Player";
inline constexpr std::string_view kTagObstacle = "Obstacle";
inline constexpr std::string_view kTagGoal = "Goal";
inline constexpr std::string_view kNameGameCanvas = "GameCanvas";

}  // namespace glyph

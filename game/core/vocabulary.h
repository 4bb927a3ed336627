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
// One row per shape the figure can take and obstacles demand (every SHAPE but COIN), in stored
// order: its name (as code, logs, tools and level files write it), the stroke that draws it on the
// dots (their digits in drawing order; a dot may repeat where the stroke runs back over itself),
// its difficulty tier (1 simple strokes, 2 corners, 3 closed and crossing figures) and its place
// within the tier in the order a level deals the tier out. The shape lists, the names, the
// pattern table (patterns.h), the shape chart's and the patterns tool's grids and the "0 to N"
// messages all derive from it; "Adding a shape" in docs/patterns.md lists what a new row needs
// besides (a number in SHAPE after COIN's, its pictures, the levels that deal it).
struct ShapeRow {
  SHAPE shape;
  std::string_view name;
  std::string_view stroke;
  int tier;
  int place;
};
// Where two shapes would want the same dots, the later one takes the nearest distinct look (a
// mirror, a turn or a shorter form).
inline constexpr ShapeRow kShapeRows[] = {
    {SHAPE::SEVEN, "SEVEN", "12357", 2, 2},                      // top bar, slanted stem
    {SHAPE::L_DOWN, "L_DOWN", "74123", 2, 0},                    // an L turned upside down
    {SHAPE::VERTICAL_LINE, "VERTICAL_LINE", "258", 1, 0},        // the middle column
    {SHAPE::V, "V", "153", 1, 3},                                // two slants meeting in the middle
    {SHAPE::HORIZONTAL_LINE, "HORIZONTAL_LINE", "456", 1, 1},    // the middle row
    {SHAPE::SEVEN_INVERTED, "SEVEN_INVERTED", "32159", 3, 5},    // a mirrored seven
    {SHAPE::L, "L", "14789", 1, 4},                              // left column, bottom row
    {SHAPE::L_INVERTED, "L_INVERTED", "36987", 2, 1},            // a mirrored L
    {SHAPE::DIAGONAL_LINE, "DIAGONAL_LINE", "753", 1, 2},        // bottom left to top right
    {SHAPE::Z, "Z", "1235789", 3, 0},                            // top bar, slant, bottom bar
    {SHAPE::HOOK, "HOOK", "25874", 2, 3},                        // a stem that curls up to the left
    {SHAPE::U_INVERTED, "U_INVERTED", "7412369", 3, 3},          // an arch
    {SHAPE::X, "X", "1595357", 3, 4},                            // both slants, crossing in the middle
    {SHAPE::HOOK_INVERTED, "HOOK_INVERTED", "25896", 2, 4},      // a stem that curls up to the right
    {SHAPE::C, "C", "3214789", 2, 5},                            // open to the right
    {SHAPE::N, "N", "7415963", 3, 1},                            // up, slant down, up
    {SHAPE::HOOK_SIDE, "HOOK_SIDE", "65412", 3, 6},              // the hook lying on its side
    {SHAPE::U, "U", "1478963", 3, 2},                            // open at the top
};
// The shapes of the rows, in stored order. Loops over shapes walk this list rather than counting
// numbers: COIN's number sits among the stored ones.
inline constexpr auto kDrawableShapes = [] {
  std::array<SHAPE, std::size(kShapeRows)> shapes{};
  for (size_t i = 0; i < shapes.size(); ++i) shapes[i] = kShapeRows[i].shape;
  return shapes;
}();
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
  static inline const SHAPE FigureStartShape = SHAPE::VERTICAL_LINE;  // the figure's shape before anything is drawn
};

// A shape's name as the game's texts show it: "HORIZONTAL_LINE" as "HORIZONTAL LINE".
std::string ShapeTitle(std::string_view name);

// A count as a word for the game's texts ("Three fresh lives"), capitalised or not; past twelve, digits.
std::string CountWord(int count, bool capital);

// Tags and names components find each other by.
inline constexpr std::string_view kTagPlayer = "Player";
inline constexpr std::string_view kTagObstacle = "Obstacle";
inline constexpr std::string_view kTagGoal = "Goal";
inline constexpr std::string_view kNameGameCanvas = "GameCanvas";

}  // namespace glyph

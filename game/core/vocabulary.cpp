// vocabulary.cpp: enumeration names both ways.
#include "game/core/vocabulary.h"

#include <array>

namespace glyph {

// Translates the game's enumerations to names and back, and words shapes and counts for display.
// Each name array is ordered by its enumeration's numbers, so ToString is an indexed read through
// NameAt and the FromString functions are a linear search through Find. Where both directions
// exist they share one array, which keeps them in agreement. A number outside an array gives "?",
// and an unknown name or stored number gives nullopt.
std::string ShapeTitle(std::string_view name) {
  std::string title(name);
  for (char& c : title)
    if (c == '_') c = ' ';
  return title;
}

std::string CountWord(int count, bool capital) {
  static constexpr const char* kWords[] = {"zero", "one", "two",   "three", "four",   "five",  "six",
                                           "seven", "eight", "nine", "ten",   "eleven", "twelve"};
  // Both ends are checked before the array is indexed: 12 gives "twelve", while 13 and -1 come
  // back as digits.
  if (count < 0 || count > 12) return std::to_string(count);
  std::string word = kWords[count];
  // Shifts the first letter within ASCII, so "three" becomes "Three"; this relies on every word
  // above starting with a lowercase letter.
  if (capital) word[0] = static_cast<char>(word[0] - 'a' + 'A');
  return word;
}
namespace {
// Every stored shape's name by its number: the rows' names, and COIN's.
constexpr auto kShapeNames = [] {
  // Filled by each shape's number, not by row position, so a name stays right even if its row
  // moves. Every number must stay below kShapeCount, since it is used as an index.
  std::array<std::string_view, kShapeCount> names{};
  for (const ShapeRow& row : kShapeRows) names[static_cast<size_t>(row.shape)] = row.name;
  names[static_cast<size_t>(SHAPE::COIN)] = "COIN";
  return names;
}();
// NONE is -1 in RANK, so this array sits one place above the numbers: BAD is 0 but stands at index
// 1. ToString adds 1 and RankFromString passes -1 to undo it.
constexpr std::array<std::string_view, 4> kRankNames = {"NONE", "BAD", "GOOD", "PERFECT"};
constexpr std::array<std::string_view, 4> kFilterNames = {"NONE", "ONE_EACH_TWO", "SELECTED",
                                                          "ONE_EACH_TWO_SELECTED"};
constexpr std::array<std::string_view, 3> kButtonNames = {"UNLOCKED", "CURRENCY_LOCKED", "VIDEO_LOCKED"};
constexpr std::array<std::string_view, 2> kModeNames = {"PANEL", "PATTERN"};
constexpr std::array<std::string_view, 3> kDifficultyNames = {"EASY", "MEDIUM", "HARD"};
constexpr std::array<std::string_view, 4> kSwipeNames = {"UP", "DOWN", "LEFT", "RIGHT"};

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
  return index >= 0 && index < static_cast<int>(N) ? names[index] : std::string_view("?");
}
template <class E, size_t N>
std::optional<E> Find(const std::array<std::string_view, N>& names, std::string_view name, int offset = 0) {
  // The match is exact, including case. The index plus the offset is the enumerator: "PERFECT" is
  // found at 3, and 3 - 1 gives 2.
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<E>(static_cast<int>(i) + offset);
  }
  return std::nullopt;
}
}  // namespace

std::optional<SHAPE> ShapeFromNumber(int64_t number) {
  for (SHAPE shape : kAllShapes) {
    // Compares in 64 bits, so a large number from a file cannot be narrowed into a valid shape.
    if (number == static_cast<int64_t>(shape)) return shape;
  }
  return std::nullopt;
}

std::string_view ToString(SHAPE v) { return NameAt(kShapeNames, static_cast<int>(v)); }
std::string_view ToString(RANK v) { return NameAt(kRankNames, static_cast<int>(v) + 1); }
std::string_view ToString(FILTER_MODE v) { return NameAt(kFilterNames, static_cast<int>(v)); }
std::string_view ToString(LEVEL_BUTTON_STATUS v) { return NameAt(kButtonNames, static_cast<int>(v)); }
std::string_view ToString(LEVEL_OBSTACLES v) { return NameAt(kModeNames, static_cast<int>(v)); }
std::string_view ToString(DIFFICULTY_TAG v) { return NameAt(kDifficultyNames, static_cast<int>(v)); }
std::string_view ToString(SWIPE_DIRECTIONS v) { return NameAt(kSwipeNames, static_cast<int>(v)); }

std::optional<SHAPE> ShapeFromString(std::string_view n) { return Find<SHAPE>(kShapeNames, n); }
std::optional<RANK> RankFromString(std::string_view n) { return Find<RANK>(kRankNames, n, -1); }
std::optional<FILTER_MODE> FilterModeFromString(std::string_view n) { return Find<FILTER_MODE>(kFilterNames, n); }
std::optional<LEVEL_OBSTACLES> ObstacleModeFromString(std::string_view n) { return Find<LEVEL_OBSTACLES>(kModeNames, n); }
std::optional<DIFFICULTY_TAG> DifficultyFromString(std::string_view n) { return Find<DIFFICULTY_TAG>(kDifficultyNames, n); }

}  // namespace glyph

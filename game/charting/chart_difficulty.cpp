// chart_difficulty.cpp: the three difficulties' densities and shape pools.
#include "game/charting/chart_difficulty.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "game/core/patterns.h"

namespace glyph {
namespace {

// Answers what a difficulty means for charting: gate density, and one shape pool for each third of
// a song. Both lookups build their tables on first use as local statics and return references,
// which stay valid while the game runs. A tag other than EASY or HARD gets the MEDIUM table in
// both. Join and First cut the pools out of the shape tiers.
std::vector<SHAPE> Join(std::vector<SHAPE> a, const std::vector<SHAPE>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A tier with fewer than n shapes is returned whole, as the min stops the range at its end.
std::vector<SHAPE> First(const std::vector<SHAPE>& shapes, size_t n) {
  return {shapes.begin(), shapes.begin() + long(std::min(n, shapes.size()))};
}

}  // namespace

const ChartDensity& DensityOf(DIFFICULTY_TAG difficulty) {
  // At 27 gates a minute the average gap is about 2.2 seconds, so the least gap of 1.0 leaves room
  // for uneven spacing.
  static const ChartDensity kEasy{27, 1.0, NoteTab::Easy};
  static const ChartDensity kMedium{42, 0.6, NoteTab::Medium};
  static const ChartDensity kHard{53, 0.5, NoteTab::Hard};
  return difficulty == DIFFICULTY_TAG::EASY ? kEasy : difficulty == DIFFICULTY_TAG::HARD ? kHard : kMedium;
}

const std::array<std::vector<SHAPE>, 3>& ShapePools(DIFFICULTY_TAG difficulty) {
  static const std::array<std::vector<SHAPE>, 3> kEasy = {First(ShapeTier(1), 4), ShapeTier(1), ShapeTier(1)};
  static const std::array<std::vector<SHAPE>, 3> kMedium = {ShapeTier(1), Join(ShapeTier(1), First(ShapeTier(2), 2)),
                                                            ShapeTier(2)};
  static const std::array<std::vector<SHAPE>, 3> kHard = {ShapeTier(2), Join(ShapeTier(2), First(ShapeTier(3), 3)),
                                                          ShapeTier(3)};
  return difficulty == DIFFICULTY_TAG::EASY ? kEasy : difficulty == DIFFICULTY_TAG::HARD ? kHard : kMedium;
}

std::optional<DIFFICULTY_TAG> ChartDifficultyFromString(std::string_view name) {
  std::string upper(name);
  // Taking the character as unsigned matters: toupper is undefined for negative values, which a
  // plain char can hold outside ASCII.
  std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
  for (DIFFICULTY_TAG d : kChartDifficulties)
    if (ToString(d) == upper) return d;
  return std::nullopt;
}

}  // namespace glyph

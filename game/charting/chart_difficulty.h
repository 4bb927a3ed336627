// chart_difficulty.h: what each difficulty of a charted song asks for: how many gates a minute,
// the least time between two, which chart tab a file's own chart gives it, and the shapes it deals.
#pragma once
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "game/core/vocabulary.h"
#include "game/song/note_generation.h"

namespace glyph {

// The difficulties every player's song is charted in, easiest first.
inline constexpr std::array<DIFFICULTY_TAG, 3> kChartDifficulties = {DIFFICULTY_TAG::EASY, DIFFICULTY_TAG::MEDIUM,
                                                                     DIFFICULTY_TAG::HARD};

struct ChartDensity {
  double gatesPerMinute;  // aimed at; our designed levels of the difficulty play 25-29, 41-43, 52-54
  double leastGap;        // seconds between two gates, at least
  NoteTab tab;            // the tab of a file's own chart track
};

const ChartDensity& DensityOf(DIFFICULTY_TAG difficulty);

// The shapes a difficulty deals in each third of the song (the pattern table's tiers: EASY keeps to
// simple strokes, MEDIUM grows into corners, HARD from corners into closed and crossing figures).
const std::array<std::vector<SHAPE>, 3>& ShapePools(DIFFICULTY_TAG difficulty);

// "EASY", "MEDIUM", "HARD" (any case) to the tag.
std::optional<DIFFICULTY_TAG> ChartDifficultyFromString(std::string_view name);

}  // namespace glyph

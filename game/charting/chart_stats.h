// chart_stats.h: a level's figures as the game plays it, to set a charted level beside our designed
// ones: gates a minute, lines and shapes used, the longest run of one shape, the gaps, the beat.
#pragma once
#include <array>
#include <cstddef>
#include <vector>

#include "game/core/vocabulary.h"
#include "game/level/level_data.h"

namespace glyph {

// One gate the run meets.
struct ChartGate {
  double time = 0;
  int line = 0;
  SHAPE shape = SHAPE::SEVEN;
};

struct ChartStats {
  size_t gates = 0;
  double gatesPerMinute = 0;  // from the first gate to the last
  int lines = 0;              // lines that carry a gate
  int shapes = 0;             // different shapes asked for
  int longestRun = 0;         // gates in a row that ask for the same shape
  double leastGap = 0;        // seconds between two gates
  double medianGap = 0;
  double onBeat = 0;          // share of gates within an eighth of a beat of one
};

// The gates placement puts on the lines that are on (coins are not gates), in time order.
std::vector<ChartGate> GatesOf(const LevelData& level, const std::array<bool, 5>& lines, FILTER_MODE filter,
                               bool customGoal);
// `beats`: the seconds of every quarter note (BeatTimes).
ChartStats StatsOf(const std::vector<ChartGate>& gates, const std::vector<double>& beats);

}  // namespace glyph

// chart_stats.cpp: a level's gates and their figures.
#include "game/charting/chart_stats.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/level/level_generator.h"

namespace glyph {

// Reduces a level to its gates and then to figures. GatesOf gathers them line by line and sorts by
// time; StatsOf relies on that order, since runs, gaps and span come from neighbouring gates. The
// beats must be ascending too, because they are searched by bisection.
std::vector<ChartGate> GatesOf(const LevelData& level, const std::array<bool, 5>& lines, FILTER_MODE filter,
                               bool customGoal) {
  std::vector<ChartGate> gates;
  for (int line = 0; line < 5; ++line) {
    if (!lines[size_t(line)]) continue;
    for (int i : EntriesToPlace(level, line, filter, customGoal)) {
      const ObstacleData& e = level.Obstacles[size_t(i)];
      if (IsCoin(e.Obstacle)) continue;
      gates.push_back({e.note_data->timeAppear, line, e.Obstacle});
    }
  }
  // Gates at the same time stay in line order, so the longest run comes out the same each time.
  std::stable_sort(gates.begin(), gates.end(), [](const ChartGate& a, const ChartGate& b) { return a.time < b.time; });
  return gates;
}

ChartStats StatsOf(const std::vector<ChartGate>& gates, const std::vector<double>& beats) {
  ChartStats s;
  s.gates = gates.size();
  // Leaves every figure at zero and keeps the share below from dividing by zero.
  if (gates.empty()) return s;
  std::set<int> lines;
  std::set<SHAPE> shapes;
  std::vector<double> gaps;
  int run = 0;
  size_t onBeat = 0;
  for (size_t i = 0; i < gates.size(); ++i) {
    lines.insert(gates[i].line);
    shapes.insert(gates[i].shape);
    run = i > 0 && gates[i].shape == gates[i - 1].shape ? run + 1 : 1;
    s.longestRun = std::max(s.longestRun, run);
    if (i > 0) gaps.push_back(gates[i].time - gates[i - 1].time);
    const auto at = std::lower_bound(beats.begin(), beats.end(), gates[i].time);
    // The nearest beat is either the first one not before the gate or the one just before it. With
    // no beats both are the end, and nothing counts.
    for (auto b : {at, at == beats.begin() ? at : at - 1}) {
      if (b == beats.end()) continue;
      const auto next = b + 1 == beats.end() ? b : b + 1;
      // A beat lasts until the next one; the last borrows the length before it, and a lone beat
      // counts as half a second. With beats 0.5 apart the tolerance is 0.0625: a gate at 1.05 is
      // on the beat, one at 1.10 is not.
      const double beat = next != b ? *next - *b : b != beats.begin() ? *b - *(b - 1) : 0.5;
      if (std::abs(gates[i].time - *b) <= beat / 8 + 1e-6) {
        ++onBeat;
        break;
      }
    }
  }
  s.lines = int(lines.size());
  s.shapes = int(shapes.size());
  s.onBeat = double(onBeat) / double(gates.size());
  if (!gaps.empty()) {
    std::sort(gaps.begin(), gaps.end());
    s.leastGap = gaps.front();
    // An even count averages the middle two: gaps 0.5, 0.7, 1.0 and 2.0 give 0.85.
    s.medianGap = gaps.size() % 2 ? gaps[gaps.size() / 2] : (gaps[gaps.size() / 2 - 1] + gaps[gaps.size() / 2]) / 2;
    const double span = gates.back().time - gates.front().time;
    // Counts gates, not gaps: 3 gates over 4 seconds give 45. Gates all at one time have no span
    // and give 0.
    s.gatesPerMinute = span > 0 ? double(gates.size()) * 60.0 / span : 0;
  }
  return s;
}

}  // namespace glyph

// glyphrun-author chart FILE [--tab TAB] [--melody]: the level the game makes of a player's file.
#include <cstdio>

#include "engine/files.h"
#include "game/charting/chart_difficulty.h"
#include "game/charting/charter.h"
#include "game/level/level_data.h"
#include "tools/glyphrun-author/command.h"

namespace glyph::author {
namespace {

constexpr const char* kUsage =
    "usage: glyphrun-author chart FILE [--tab TAB] [--melody]\n"
    "Prints the level the game makes of a MIDI file put in its songs/ folder, for one difficulty, as\n"
    "the JSON of a level file.\n"
    "  --tab TAB   EASY, MEDIUM (the default) or HARD\n"
    "  --melody    chart from the melody even when the file has a \"GLYPH CHART\" track\n";

int RunChart(const std::vector<std::string>& args) {
  std::string path;
  DIFFICULTY_TAG difficulty = DIFFICULTY_TAG::MEDIUM;
  ChartSource source = ChartSource::FileFirst;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A --tab in last place has no value, fails this test and ends in the last branch as an
    // unexpected argument. When --tab is repeated, the last one counts.
    if (a == "--tab" && i + 1 < args.size()) {
      auto d = ChartDifficultyFromString(args[++i]);
      if (!d) return Usage("chart", "unknown tab '" + args[i] + "' (EASY, MEDIUM or HARD)");
      difficulty = *d;
    } else if (a == "--melody") {
      source = ChartSource::Melody;
    } else if (path.empty() && !a.empty() && a[0] != '-') {
      path = a;
    } else {
      return Usage("chart", "unexpected argument '" + a + "'");
    }
  }
  if (path.empty()) return Usage("chart", "expects a FILE");
  auto bytes = ReadFileBytes(path);
  if (!bytes) return Fail("chart", bytes.message());
  auto file = ReadMidi(*bytes);
  if (!file) return Fail("chart", path + ": " + file.message());
  auto chart = ChartLevel(*file, difficulty, source);
  if (!chart) return Fail("chart", path + ": " + chart.message());
  // Printed only after every step has succeeded, so a failed run leaves stdout empty and no
  // partial level can be piped on.
  std::printf("%s\n", LevelToJson(chart->level).c_str());
  return 0;
}

// The constructor runs during static initialisation, before main looks up the command. No other
// code names this object, so a linker could drop it if this file were put in a static library.
const Registration kChart{{"chart", "print the level the game makes of a player's MIDI file", kUsage, &RunChart}};

}  // namespace
}  // namespace glyph::author

// glyphrun-author show NAME [--json]: a level file's entries, one a line.
#include <cstdio>
#include <map>

#include "game/level/level_authoring.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/level_args.h"

namespace glyph::author {
namespace {

// Loads a level and prints it to standard output, either as JSON or as a table followed by totals.
// RunShow fills two counting maps while it prints the rows, so the totals need no second pass over
// the entries. Nothing is saved.
constexpr const char* kUsage =
    "usage: glyphrun-author show NAME [--json]\n"
    "Lists a level file's entries in list order: index, time, line, shape and skip mark, then a\n"
    "count per line and per shape.\n"
    "  NAME    a level name in Resources/Levels/, or a path to a .txt file\n"
    "  --json  print the level file's JSON as it is stored\n";

int RunShow(const std::vector<std::string>& args) {
  std::string error;
  auto parsed = ParseArgs(args, {}, {"--json"}, error);
  if (!parsed) return Usage("show", error);
  if (parsed->positional.size() != 1) return Usage("show", "expects one level NAME");
  LevelAuthoring level;
  if (auto st = PointAt(level, parsed->positional[0]); !st) return Fail("show", st.message());
  if (auto st = LoadLevel(level); !st) return Fail("show", st.message());
  // Returns ahead of the table so that standard output holds nothing but JSON. The text is built
  // from the loaded level, so a file that fails to load prints an error instead.
  if (parsed->Has("--json")) {
    std::printf("%s\n", LevelToJson(level.Level).c_str());
    return 0;
  }
  std::printf("%s: %zu entries\n", LevelLabel(level).c_str(), level.Level.Obstacles.size());
  std::printf("%6s %10s %4s  %-16s %s\n", "index", "time", "line", "shape", "skip");
  std::map<int, int> perLine;
  std::map<std::string, int> perShape;
  for (size_t i = 0; i < level.Level.Obstacles.size(); ++i) {
    const ObstacleData& e = level.Level.Obstacles[i];
    const std::string shape(ToString(e.Obstacle));
    // The index printed here is the position in Obstacles, the same number that the set command
    // takes. The column widths must match those of the header above.
    std::printf("%6zu %10.3f %4d  %-16s %s\n", i, static_cast<double>(e.note_data->timeAppear), e.note_data->stringIndex,
                shape.c_str(), e.skip ? "skip" : "");
    ++perLine[e.note_data->stringIndex];
    ++perShape[shape];
  }
  std::printf("lines:");
  for (auto [line, n] : perLine) std::printf(" %d=%d", line, n);
  std::printf("\nshapes:");
  for (const auto& [shape, n] : perShape) std::printf(" %s=%d", shape.c_str(), n);
  std::printf("\n");
  return 0;
}

const Registration kShow{{"show", "list a level file's entries", kUsage, &RunShow}};

}  // namespace
}  // namespace glyph::author

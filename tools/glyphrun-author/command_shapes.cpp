// glyphrun-author shapes [--tier N]: the drawable shapes, or those of one difficulty tier, as the
// level maker deals them out (the pattern table's tiers).
#include <cstdio>
#include <string>

#include "game/core/patterns.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/level_args.h"

namespace glyph::author {
namespace {

// Prints shape names on one line, taken from the full drawable list or from one tier when --tier
// is given. RunShapes starts with the full list and replaces it once the tier has been checked, so
// both cases share the same printing code. It reads no level file and refuses positional words.
constexpr const char* kUsage =
    "usage: glyphrun-author shapes [--tier N]\n"
    "Prints the drawable shapes on one line, separated by spaces: all of them in stored order, or with\n"
    "--tier the shapes of tier N (1 simple strokes, 2 corners, 3 closed and crossing figures) in the\n"
    "order levels deal them out.\n";

int RunShapes(const std::vector<std::string>& args) {
  std::string error;
  auto parsed = ParseArgs(args, {"--tier"}, {}, error);
  if (!parsed) return Usage("shapes", error);
  if (!parsed->positional.empty()) return Usage("shapes", "takes no level NAME");
  std::vector<SHAPE> shapes(kDrawableShapes.begin(), kDrawableShapes.end());
  if (auto tier = parsed->Get("--tier")) {
    const std::string t = *tier;
    // Exactly one digit is accepted, so "", "12" and "+1" fail. With three tiers the upper bound
    // is '0' + 3 = '3', which refuses "0" and "4" before ShapeTier is called.
    if (t.size() != 1 || t[0] < '1' || t[0] > '0' + kShapeTierCount)
      return Usage("shapes", "--tier is 1 to " + std::to_string(kShapeTierCount) + ", not '" + t + "'");
    shapes = ShapeTier(t[0] - '0');
  }
  std::string line;
  for (SHAPE shape : shapes) line += (line.empty() ? "" : " ") + std::string(ToString(shape));
  std::printf("%s\n", line.c_str());
  return 0;
}

const Registration kShapes{{"shapes", "the drawable shapes, or those of one difficulty tier", kUsage, &RunShapes}};

}  // namespace
}  // namespace glyph::author

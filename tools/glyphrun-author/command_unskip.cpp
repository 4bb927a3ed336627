// glyphrun-author unskip NAME: clear every skip mark of a level file.
#include <cstdio>

#include "game/level/level_authoring.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/level_args.h"

namespace glyph::author {
namespace {

// Loads a level file, clears the skip marks through LevelAuthoring and saves the result. RunUnskip
// reports how many marks it found, and prints that only after the save has succeeded. The file is
// written even when no mark was set.
constexpr const char* kUsage =
    "usage: glyphrun-author unskip NAME\n"
    "Clears the skip mark of every entry (UncheckSkipForAll) and saves the level file.\n"
    "  NAME  a level name in Resources/Levels/, or a path to a .txt file\n";

int RunUnskip(const std::vector<std::string>& args) {
  std::string error;
  auto parsed = ParseArgs(args, {}, {}, error);
  if (!parsed) return Usage("unskip", error);
  if (parsed->positional.size() != 1) return Usage("unskip", "expects one level NAME");
  LevelAuthoring level;
  if (auto st = PointAt(level, parsed->positional[0]); !st) return Fail("unskip", st.message());
  if (auto st = LoadLevel(level); !st) return Fail("unskip", st.message());
  int cleared = 0;
  // Counted ahead of the clearing, since the marks are gone afterwards. Each bool adds 0 or 1, so
  // three marked entries among ten give 3.
  for (const auto& e : level.Level.Obstacles) cleared += e.skip;
  level.UncheckSkipForAll();
  if (auto st = SaveLevel(level); !st) return Fail("unskip", st.message());
  std::printf("%s: cleared %d skip marks\n", LevelLabel(level).c_str(), cleared);
  return 0;
}

const Registration kUnskip{{"unskip", "clear every skip mark of a level file", kUsage, &RunUnskip}};

}  // namespace
}  // namespace glyph::author

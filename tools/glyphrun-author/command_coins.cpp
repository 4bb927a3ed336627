// glyphrun-author coins NAME [--lines 1,3]: turn whole lines of a level into coins.
#include <cstdio>

#include "game/level/game_scenes.h"
#include "game/level/level_authoring.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/level_args.h"

namespace glyph::author {
namespace {

// Loads one level, turns its chosen lines into coins and saves it back. The lines come from
// --lines or, without it, from the coin switches of the game scene that uses the level. The choice
// is settled before the level is loaded, so a usage error leaves the file as it was. The command
// reaches the program's table through the static Registration at the end.
constexpr const char* kUsage =
    "usage: glyphrun-author coins NAME [--lines L]\n"
    "Turns every entry of the coin lines into a coin (ConvertLinesInCoins) and saves the level file.\n"
    "  NAME       a level name in Resources/Levels/, or a path to a .txt file\n"
    "  --lines L  the coin lines, 0 to 4 separated by commas; without it, the coin switches of the\n"
    "             song's game scene whose level this is\n";

int RunCoins(const std::vector<std::string>& args) {
  std::string error;
  auto parsed = ParseArgs(args, {"--lines"}, {}, error);
  if (!parsed) return Usage("coins", error);
  if (parsed->positional.size() != 1) return Usage("coins", "expects one level NAME");
  LevelAuthoring level;
  if (auto st = PointAt(level, parsed->positional[0]); !st) return Fail("coins", st.message());
  std::array<bool, 5> coins{};
  if (auto text = parsed->Get("--lines")) {
    // "1,3" switches on coins[1] and coins[3] and leaves the other three off.
    auto lines = ParseLines(*text, error);
    if (!lines) return Usage("coins", error);
    coins = *lines;
  } else if (const GameSceneSettings* scene = SceneOfLevel(level)) {
    coins = scene->coins;
  } else {
    return Usage("coins", "expects --lines (no game scene uses this level)");
  }
  if (auto st = LoadLevel(level); !st) return Fail("coins", st.message());
  // Set after LoadLevel, so the load cannot replace the chosen switches, and before
  // ConvertLinesInCoins, which works from them.
  level.is_coin_0 = coins[0];
  level.is_coin_1 = coins[1];
  level.is_coin_2 = coins[2];
  level.is_coin_3 = coins[3];
  level.is_coin_4 = coins[4];
  level.ConvertLinesInCoins();
  if (auto st = SaveLevel(level); !st) return Fail("coins", st.message());
  // Counts every coin in the level, including those that were coins before.
  int n = 0;
  for (const auto& e : level.Level.Obstacles) n += e.Obstacle == SHAPE::COIN;
  std::printf("%s: lines %s are coins; %d coins in the level\n", LevelLabel(level).c_str(),
              coins == std::array<bool, 5>{} ? "(none)" : LinesText(coins).c_str(), n);
  return 0;
}

const Registration kCoins{{"coins", "turn the coin lines of a level into coins", kUsage, &RunCoins}};

}  // namespace
}  // namespace glyph::author

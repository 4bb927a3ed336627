// glyphrun-author place NAME --lines 0,2 --filter MODE [--goal Z]: what the game places, as JSON.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/level/placement_report.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/level_args.h"
#include "tools/glyphrun-author/placement_args.h"

namespace glyph::author {
namespace {

// Runs the game's placement on a level without drawing anything and prints the result as one line
// of JSON. RunPlace points a LevelAuthoring at the named level, reads the placement options
// against it, loads it, and then copies the PlacementReport from PlaceLevel into the output item
// by item, keeping its order.
const std::string kUsage = std::string(
                               "usage: glyphrun-author place NAME [--lines L] [--filter F] [--goal Z] [--mode M]\n"
                               "Places the level with the game's level generator in a headless scene and prints\n"
                               "what it placed, in placement order:\n"
                               "  {\"goal\": z, \"placed\": [{\"index\", \"shape\", \"skip\", \"z\"}]}\n"
                               "(goal is null when nothing was placed).\n"
                               "  NAME          a level name in Resources/Levels/, or a path to a .txt file\n") +
                           kPlacementOptions;

int RunPlace(const std::vector<std::string>& args) {
  std::string error;
  auto parsed = ParseArgs(args, {"--lines", "--filter", "--goal", "--mode"}, {}, error);
  if (!parsed) return Usage("place", error);
  if (parsed->positional.size() != 1) return Usage("place", "expects one level NAME");
  LevelAuthoring level;
  if (auto st = PointAt(level, parsed->positional[0]); !st) return Fail("place", st.message());
  PlacementSettings settings;
  // An empty string means the options were fine; other text is the problem to show.
  if (auto problem = ReadPlacementSettings(*parsed, level, settings); !problem.empty()) return Usage("place", problem);
  if (auto st = LoadLevel(level); !st) return Fail("place", st.message());

  const PlacementReport report = PlaceLevel(level.Level, settings);
  // ordered_json prints keys in the order they are added here, where plain json would sort them by
  // name.
  nlohmann::ordered_json out;
  out["goal"] = report.goal ? nlohmann::ordered_json(*report.goal) : nlohmann::ordered_json(nullptr);
  // Created up front so that a level with nothing placed still prints an empty array; otherwise
  // the key would be missing.
  out["placed"] = nlohmann::ordered_json::array();
  for (const PlacedItem& item : report.placed) {
    nlohmann::ordered_json j;
    j["index"] = item.index;
    j["shape"] = std::string(ToString(item.shape));
    j["skip"] = item.skip;
    j["z"] = item.z;
    out["placed"].push_back(std::move(j));
  }
  std::printf("%s\n", out.dump().c_str());
  return 0;
}

// Defined after kUsage because it takes a pointer into that string, which has to be built first.
const Registration kPlace{{"place", "place a level with the game's generator and print what it placed", kUsage.c_str(),
                           &RunPlace}};

}  // namespace
}  // namespace glyph::author

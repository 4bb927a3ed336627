// level_args.h: what the level subcommands share: finding a level file by name or path, reading
// line lists and filter modes, loading and saving through the level generator's own operations.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"
#include "game/level/level_authoring.h"
#include "game/core/vocabulary.h"

namespace glyph {
struct GameSceneSettings;
}

namespace glyph::author {

// NAME is a level name in the content folder's Resources/Levels/, or a path when it contains a
// '/' or ends in ".txt". Points `authoring` at that file.
Status PointAt(LevelAuthoring& authoring, const std::string& name);
// A short name for messages: the level name, or the path as given.
std::string LevelLabel(const LevelAuthoring& authoring);
// Loads the level file through LoadLevelJson; the error is what that logged.
Status LoadLevel(LevelAuthoring& authoring);
// Saves through SaveLevelJson; the error is what that logged.
Status SaveLevel(LevelAuthoring& authoring);

// "0,2" -> lines 0 and 2; nullopt (with the reason) on anything else.
std::optional<std::array<bool, 5>> ParseLines(const std::string& text, std::string& error);
std::string LinesText(const std::array<bool, 5>& lines);  // "0,2"
// The game scene whose level file this is (by level name), or null.
const GameSceneSettings* SceneOfLevel(const LevelAuthoring& authoring);

// Reads "--flag value" pairs and positional words; flags listed in `valued` take a value.
struct ParsedArgs {
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, std::string>> flags;  // in order; boolean flags have ""
  std::optional<std::string> Get(const std::string& flag) const;
  bool Has(const std::string& flag) const;
};
std::optional<ParsedArgs> ParseArgs(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                                    const std::vector<std::string>& booleans, std::string& error);

}  // namespace glyph::author

// command_paths.cpp: `glyphrun paths`: the content and data folders this start would use, as one
// JSON line, so a player or a support script can find the files. Reads nothing and writes nothing.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "tools/glyphrun/commands.h"

namespace glyph::cli {

const char* const kPathsUsage =
    "usage: glyphrun paths [--content-dir DIR] [--data-dir DIR]\n"
    "Prints one JSON line: {\"content\": the content folder in use, \"data\": the data folder in use}\n"
    "(the save, preferences and rendered songs live in the data folder). The folders follow the same\n"
    "rules as every command: the options, then GLYPHRUN_CONTENT_DIR and GLYPHRUN_DATA_DIR, then the\n"
    "defaults.\n";

int RunPaths(const std::vector<std::string>& args) {
  if (!args.empty()) return Usage("paths", "unexpected argument '" + args.front() + "'", kPathsUsage);
  std::error_code ec;
  auto shown = [&ec](const std::filesystem::path& p) {
    std::filesystem::path full = std::filesystem::absolute(p, ec);
    return (ec ? p : full.lexically_normal()).string();
  };
  nlohmann::ordered_json line;
  line["content"] = shown(Folders::DataPath());
  line["data"] = shown(Folders::PersistentDataPath());
  std::printf("%s\n", line.dump().c_str());
  return 0;
}

}  // namespace glyph::cli

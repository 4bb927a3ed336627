// level_store.cpp: reading the shipped level files into the resource store.
#include "game/level/level_store.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/level/level_data.h"

namespace glyph {

std::string LevelResourceName(const std::string& levelFile) { return "Levels/" + levelFile; }

int RegisterShippedLevels() {
  namespace fs = std::filesystem;
  const fs::path folder = Folders::ResourcesPath() / "Levels";
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".txt") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  int registered = 0;
  for (const fs::path& file : files) {
    auto text = ReadFileText(file);
    if (!text) {
      Log::Error("Level file " + file.string() + " could not be read: " + text.message());
      continue;
    }
    auto level = LevelFromJson(*text);
    if (!level) {
      Log::Error("Level file " + file.string() + " is not a level: " + level.message());
      continue;
    }
    Resources::Register<LevelData>(LevelResourceName(file.stem().string()), std::move(*level));
    ++registered;
  }
  return registered;
}

}  // namespace glyph

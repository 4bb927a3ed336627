// level_store.cpp: reading the shipped level files into the resource store.
#include "game/level/level_store.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <filesystem>
#include <vector>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "game/level/level_data.h"

namespace glyph {

// Turns a folder of JSON level files into named records in the resource store and keeps, per file,
// the reason it was left out. RegisterShippedLevels lists the files, parses them one by one, and
// either registers the level or remembers an error, which ShippedLevelError hands back later.
// Errors are keyed by the file's stem, so a lookup takes the name without folder or extension.
std::string LevelResourceName(const std::string& levelFile) { return "Levels/" + levelFile; }

namespace {
std::mutex g_errorsMutex;
// Returns a bare reference, so callers hold g_errorsMutex for as long as they use it.
std::map<std::string, std::string>& Errors() {
  static std::map<std::string, std::string> errors;
  return errors;
}
void Remember(const std::string& levelFile, const std::string& error) {
  std::lock_guard<std::mutex> guard(g_errorsMutex);
  // An empty error erases the entry, so a file that loads on a later registration loses its old
  // message.
  if (error.empty()) Errors().erase(levelFile);
  else Errors()[levelFile] = error;
}
}  // namespace

std::string ShippedLevelError(const std::string& levelFile) {
  std::lock_guard<std::mutex> guard(g_errorsMutex);
  auto it = Errors().find(levelFile);
  return it == Errors().end() ? "" : it->second;
}

int RegisterShippedLevels() {
  namespace fs = std::filesystem;
  const fs::path folder = Folders::ResourcesPath() / "Levels";
  std::error_code ec;
  std::vector<fs::path> files;
  // The error_code overloads make a missing folder end the loop instead of throwing; the result is
  // then 0.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Whatever has the name (a folder, a FIFO too): the read tells what is wrong with it.
    if (it->path().extension() == ".txt") files.push_back(it->path());
  }
  // Directory order is unspecified; sorting makes registration and warnings come in a repeatable
  // order.
  std::sort(files.begin(), files.end());
  int registered = 0;
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    auto text = ReadFileText(file);
    if (!text) {
      Remember(name, "the level file " + file.string() + " could not be read: " + text.message());
      // ShippedLevelError locks the mutex itself, so this call must stay outside any guard on it.
      Log::Warning(ShippedLevelError(name));
      continue;
    }
    auto level = LevelFromJson(*text);
    if (!level) {
      Remember(name, "the level file " + file.string() + " is not a level: " + level.message());
      Log::Warning(ShippedLevelError(name));
      continue;
    }
    Remember(name, "");
    Resources::Register<LevelData>(LevelResourceName(file.stem().string()), std::move(*level));
    ++registered;
  }
  return registered;
}

}  // namespace glyph

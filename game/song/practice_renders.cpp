// practice_renders.cpp: the list of practice renders and its bound.
#include "game/song/practice_renders.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <string>

#include "engine/files.h"

namespace glyph {
namespace {

std::mutex g_listMutex;  // one update of a folder's list at a time in this process

// A song file of the cache folder, by its name alone: "song-....pcm", nothing else.
bool IsSongFileName(const std::string& name) {
  return name.size() > 9 && name.rfind("song-", 0) == 0 && name.compare(name.size() - 4, 4, ".pcm") == 0 &&
         name.find('/') == std::string::npos && name.find('\\') == std::string::npos;
}

}  // namespace

std::vector<std::filesystem::path> KeepPracticeRender(const std::filesystem::path& cacheDir,
                                                      const std::filesystem::path& cacheFile, size_t keep) {
  std::lock_guard lock(g_listMutex);
  const std::filesystem::path listFile = cacheDir / kPracticeRendersList;
  std::vector<std::string> names;
  if (auto bytes = ReadFileBytes(listFile)) {
    std::istringstream lines(std::string(bytes->begin(), bytes->end()));
    for (std::string line; std::getline(lines, line);)
      if (IsSongFileName(line) && std::find(names.begin(), names.end(), line) == names.end()) names.push_back(line);
  }
  const std::string used = cacheFile.filename().string();
  names.erase(std::remove(names.begin(), names.end(), used), names.end());
  if (IsSongFileName(used)) names.push_back(used);
  std::vector<std::filesystem::path> removed;
  while (names.size() > keep) {
    const std::filesystem::path old = cacheDir / names.front();
    names.erase(names.begin());
    std::error_code ec;
    if (std::filesystem::remove(old, ec)) removed.push_back(old);
  }
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  (void)WriteFileAtomic(listFile, text);  // a list not written loses only which renders are oldest
  return removed;
}

}  // namespace glyph

// data_folder_lock.h: one writer per data folder. Every binary that writes the persistent-data
// folder (the game, simulate, screenshot, glyphrun-save write into a data folder) takes an advisory
// lock (flock) on "glyphrun.lock" in that folder and holds it until the process ends; read-only
// commands take none. A second writer is refused before it loads anything, so no run is lost to a
// save written back from an older copy and no start-up cleanup touches another process's files.
#pragma once
#include <filesystem>
#include <string>

#include "engine/result.h"

namespace glyph {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "glyphrun.lock";

  // Takes the lock of `folder` for the rest of the process (creating the folder and the lock file).
  // Taking it again for the same folder succeeds; another process holding it is an error whose
  // message says the game is already running with this data folder.
  static Status Acquire(const std::filesystem::path& folder);
  // Whether this process holds the lock of `folder`.
  static bool Held(const std::filesystem::path& folder);
  // Whether this process may tidy `folder` (remove stale temporary files): it holds the lock, or no
  // process does.
  static bool MayTidy(const std::filesystem::path& folder);
};

}  // namespace glyph

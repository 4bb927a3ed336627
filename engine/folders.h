// folders.h: the content (data) folder, the streaming-assets folder and the persistent-data folder,
// resolved once for every binary.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/result.h"

namespace glyph {

class Folders {
 public:
  // Reads --content-dir DIR and --data-dir DIR (or --content-dir=DIR) from argv and removes them,
  // then resolves both folders. argv0 locates an installed binary's ../share/glyphrun. An empty
  // folder (`--data-dir ""`, GLYPHRUN_DATA_DIR or GLYPHRUN_CONTENT_DIR set but empty) or a flag
  // without its folder is an error, and nothing is resolved; an empty XDG_DATA_HOME means unset.
  static Status Configure(int& argc, char** argv);
  // Resolves with explicit overrides (empty = not given); tests and tools use this.
  static void Configure(const std::string& contentOverride, const std::string& dataOverride,
                        const std::string& argv0 = "");

  static const std::filesystem::path& DataPath();             // content folder: holds Resources/
  static std::filesystem::path ResourcesPath();                // DataPath()/Resources
  static std::filesystem::path StreamingAssetsPath();          // DataPath()/StreamingAssets
  static const std::filesystem::path& PersistentDataPath();   // saves, prefs, caches

  static void SetPersistentDataPath(const std::filesystem::path& path);  // tests
  static void SetDataPath(const std::filesystem::path& path);            // tests

  // Resolution rules, exposed for tests.
  static std::filesystem::path ResolveContent(const std::string& flag, const char* env,
                                              const std::string& argv0);
  static std::filesystem::path ResolvePersistent(const std::string& flag, const char* env,
                                                 const char* xdgDataHome, const char* home);
};

}  // namespace glyph

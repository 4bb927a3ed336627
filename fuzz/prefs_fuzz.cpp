// prefs_fuzz: any bytes as prefs.txt; every line that reads keeps its number within what is asked,
// and what the store writes back reads again to the same numbers.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    glyph::Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("glyphrun-prefs-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    static const std::filesystem::path made = dir;
    std::atexit([] {  // the fuzzer ends through exit(): leave no folder behind
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    glyph::Folders::SetPersistentDataPath(dir);
    return dir;
  }();
  { std::ofstream(folder / "prefs.txt", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size)); }
  glyph::PlayerPrefs::Reload();
  // A key from the input's first line, so the fuzzer can reach the stored values.
  std::string text(reinterpret_cast<const char*>(data), size);
  const std::string key = text.substr(0, text.find_first_of("=\n"));
  const int any = glyph::PlayerPrefs::GetInt(key, 0);
  const int ranged = glyph::PlayerPrefs::GetInt(key, 0, -300, 300);
  if (ranged < -300 || ranged > 300) std::abort();
  (void)any;
  glyph::PlayerPrefs::Save();
  const bool had = glyph::PlayerPrefs::HasKey(key);
  glyph::PlayerPrefs::Reload();
  if (glyph::PlayerPrefs::HasKey(key) != had || (had && glyph::PlayerPrefs::GetInt(key, 0) != ranged)) std::abort();
  return 0;
}

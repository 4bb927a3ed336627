// prefs.h: the preferences store of integers, kept in a small file in the persistent-data folder
// ("prefs.txt", one "key=value" a line). Every change is written at once (atomically).
#pragma once
#include <filesystem>
#include <string>

namespace glyph {

class PlayerPrefs {
 public:
  // A stored number past what an int holds reads as the nearer end, with a warning.
  static int GetInt(const std::string& key, int defaultValue = 0);
  // The stored number kept to [lo, hi]: one outside is clamped with a warning naming the key and the
  // file (once: the clamped number is what the store holds from then on).
  static int GetInt(const std::string& key, int defaultValue, int lo, int hi);
  static void SetInt(const std::string& key, int value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  // Forgets what is in memory so the next read loads the file again (a new start, in tests).
  static void Reload();
  static std::filesystem::path FilePath();
};

}  // namespace glyph

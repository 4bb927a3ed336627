// prefs.cpp: integer preferences persisted as "key=value" lines.
#include "engine/prefs.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/read_range.h"

namespace glyph {
namespace {
// Keeps one process-wide map of integers behind a mutex and mirrors it to a text file. Public
// calls that use the map take the lock and run EnsureLoaded, which reads the file at first use,
// after Reload, or when the path has changed. Calls that change the stored set rewrite the whole
// file before releasing the lock, so file and memory change in the same order.
struct PrefsState {
  std::mutex mutex;
  std::map<std::string, int> values;
  std::filesystem::path loadedFrom;
  bool loaded = false;
};
PrefsState& S() {
  static PrefsState s;
  return s;
}

// Keys are written as they are, so they must not break the line format.
bool ValidKey(const std::string& key) {
  // The loader splits a line at its '=', and a line break would cut one entry into two.
  return !key.empty() && key.find_first_of("=\n\r") == std::string::npos;
}

std::string Described(const std::string& key, const std::filesystem::path& path) {
  return "Preference \"" + key + "\" of " + path.string();
}

// The caller holds the mutex. It is not recursive, so nothing here may call a PlayerPrefs method
// that locks.
void EnsureLoaded(PrefsState& s) {
  auto path = PlayerPrefs::FilePath();
  if (s.loaded && s.loadedFrom == path) return;
  s.values.clear();
  // Marked before reading, so a missing or unreadable file counts as an empty store and is not
  // tried again at every call.
  s.loaded = true;
  s.loadedFrom = path;
  // A run killed while it wrote the preferences leaves only its temporary; the folder's writer tidies.
  if (DataFolderLock::MayTidy(path.parent_path())) RemoveStaleAtomicTemps(path);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  auto text = ReadFileText(path);
  if (!text) {
    Log::Warning("Preferences could not be read (" + text.message() + "); starting with defaults");
    return;
  }
  std::istringstream in(*text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty()) continue;
    size_t eq = line.rfind('=');
    int64_t value = 0;
    const char* end = line.data() + line.size();
    std::from_chars_result read{};
    // from_chars takes no leading space or plus sign, so "lives= 3" is refused below, while
    // "lives=-3" reads as -3.
    if (eq != std::string::npos) read = std::from_chars(line.data() + eq + 1, end, value);
    if (eq == std::string::npos || eq == 0 ||
        (read.ec != std::errc() && read.ec != std::errc::result_out_of_range)) {
      Log::Warning("Preferences line " + std::to_string(lineNo) + " of " + path.string() + " is not key=number; ignored");
      continue;
    }
    // A number too long for 64 bits reads as the nearer end, for the clamp to say so.
    if (read.ec == std::errc::result_out_of_range) value = line[eq + 1] == '-' ? INT64_MIN : INT64_MAX;
    const std::string key = line.substr(0, eq);
    // When a key appears on several lines, the last one wins. 3000000000 fits value but not an
    // int, so it is stored as 2147483647.
    s.values[key] = static_cast<int>(ClampRead(value, INT_MIN, INT_MAX, Described(key, path)));
  }
}

void Write(PrefsState& s) {
  std::string text;
  for (auto& [k, v] : s.values) text += k + "=" + std::to_string(v) + "\n";
  // A failed write is only logged; the map keeps the new values, and the next write tries them
  // again.
  if (auto st = WriteFileAtomic(PlayerPrefs::FilePath(), text); !st) Log::Error("Preferences not saved: " + st.message());
}
}  // namespace

std::filesystem::path PlayerPrefs::FilePath() { return Folders::PersistentDataPath() / "prefs.txt"; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  if (!ValidKey(key)) {
    Log::Error("Preference key '" + key + "' is empty or holds '=' or a line break; not stored");
    return;
  }
  auto& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  auto it = s.values.find(key);
  // An unchanged value costs no file write.
  if (it != s.values.end() && it->second == value) return;
  s.values[key] = value;
  Write(s);
}

// A missing key gives defaultValue as passed, not clamped to [lo, hi]. A stored 12 read with [0,
// 10] returns 10 and becomes 10 in the map.
int PlayerPrefs::GetInt(const std::string& key, int defaultValue, int lo, int hi) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  // Kept clamped in memory, so it is said once; the file has it right at its next write.
  if (it->second < lo || it->second > hi) it->second = static_cast<int>(ClampRead(int64_t(it->second), lo, hi, Described(key, s.loadedFrom)));
  return it->second;
}

bool PlayerPrefs::HasKey(const std::string& key) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  return s.values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  if (s.values.erase(key)) Write(s);
}

void PlayerPrefs::DeleteAll() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  // Loading first marks the store as loaded, so if the write fails the next read does not bring
  // the old values back.
  EnsureLoaded(s);
  s.values.clear();
  Write(s);
}

void PlayerPrefs::Save() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  // Without this, a Save before any read would replace the file with an empty map.
  EnsureLoaded(s);
  Write(s);
}

void PlayerPrefs::Reload() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  // The old values stay in the map until the next call's EnsureLoaded clears them.
  s.loaded = false;
}

}  // namespace glyph

// prefs.cpp: integer preferences persisted as "key=value" lines.
#include "engine/prefs.h"

#include <charconv>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"

namespace glyph {
namespace {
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
  return !key.empty() && key.find_first_of("=\n\r") == std::string::npos;
}

void EnsureLoaded(PrefsState& s) {
  auto path = PlayerPrefs::FilePath();
  if (s.loaded && s.loadedFrom == path) return;
  s.values.clear();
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
    int value = 0;
    if (eq == std::string::npos || eq == 0 ||
        std::from_chars(line.data() + eq + 1, line.data() + line.size(), value).ec != std::errc()) {
      Log::Warning("Preferences line " + std::to_string(lineNo) + " of " + path.string() + " is not key=number; ignored");
      continue;
    }
    s.values[line.substr(0, eq)] = value;
  }
}

void Write(PrefsState& s) {
  std::string text;
  for (auto& [k, v] : s.values) text += k + "=" + std::to_string(v) + "\n";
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
  if (it != s.values.end() && it->second == value) return;
  s.values[key] = value;
  Write(s);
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
  EnsureLoaded(s);
  s.values.clear();
  Write(s);
}

void PlayerPrefs::Save() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  EnsureLoaded(s);
  Write(s);
}

void PlayerPrefs::Reload() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.loaded = false;
}

}  // namespace glyph

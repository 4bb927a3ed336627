// level_authoring.cpp: level file operations with the messages designers know.
#include "game/level/level_authoring.h"

#include <chrono>
#include <ctime>
#include <memory>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"

namespace glyph {
namespace fs = std::filesystem;

namespace {
// One text serves both LoadLevelJson and SaveLevelJson, so a refused name, a missing file and a
// folder at that path all give the designer the same message.
constexpr const char* kMissingFile = "THIS LEVEL FILE DOES NOT EXTIS, OR NAME IS INCORRECT";

// A level name is a plain file name: it may not climb out of Resources/Levels/.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

// The stamp is UTC to the second. If that name is taken the loop tries -1, then -2 and so on, so
// two backups in one second get separate names.
fs::path BackupPathFor(const fs::path& file) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  fs::path backup = file;
  backup += std::string(".bak-") + stamp;
  for (int n = 1; fs::exists(backup); ++n) {
    backup = file;
    backup += std::string(".bak-") + stamp + "-" + std::to_string(n);
  }
  return backup;
}
}  // namespace

fs::path LevelAuthoring::LevelFilePath() const {
  // The override is returned before the name check, so a tool that sets it can leave levelFileName
  // empty.
  if (!levelFilePathOverride.empty()) return levelFilePathOverride;
  // An empty path is the sign of a refused name; callers must test for it before touching the
  // disk.
  if (!IsPlainName(levelFileName)) return {};
  return Folders::DataPath() / "Resources" / "Levels" / (levelFileName + ".txt");
}

bool LevelAuthoring::IsCoinLine(int line) const {
  const std::array<bool, 5> coins{is_coin_0, is_coin_1, is_coin_2, is_coin_3, is_coin_4};
  return line >= 0 && line < 5 && coins[static_cast<size_t>(line)];
}

void LevelAuthoring::ConvertListIntoJson(const std::vector<NoteData>& notes) {
  fs::path path = LevelFilePath();
  if (path.empty()) {
    Log::Error("Level name '" + levelFileName + "' is not a plain file name; no level file written");
    return;
  }
  LevelData level;
  // Entries share one note record each, as made from this list.
  for (const NoteData& note : notes) {
    ObstacleData entry;
    entry.note_data = std::make_shared<NoteData>(note);
    level.Obstacles.push_back(std::move(entry));
  }
  // Cleared before looking for an existing file, so a first write or a failed copy does not leave
  // the path of an earlier backup here.
  lastBackup.clear();
  std::error_code ec;
  if (fs::exists(path, ec)) {
    fs::path backup = BackupPathFor(path);
    // The copy must succeed before the write below. If it fails the method gives up, and the
    // designer's file stays as it was.
    fs::copy_file(path, backup, ec);
    if (ec) {
      Log::Error("Could not keep a copy of " + path.string() + " before replacing it (" + ec.message() +
                 "); the level file was not written");
      return;
    }
    lastBackup = backup;
    Log::Info("Kept the previous level file as " + backup.string());
  }
  if (auto st = WriteFileAtomic(path, LevelToJson(level)); !st) {
    Log::Error("Level file not written: " + st.message());
    return;
  }
}

void LevelAuthoring::GenerateLevelJson() {
  // With no filtered notes nothing is written, so an existing level is not replaced by an empty
  // one.
  if (!FilteredSong.empty()) ConvertListIntoJson(FilteredSong);
}

void LevelAuthoring::LoadLevelJson() {
  fs::path path = LevelFilePath();
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) {
    Log::Error(kMissingFile);
    return;
  }
  auto text = ReadFileText(path);
  if (!text) {
    Log::Error("Level file " + path.string() + " could not be read: " + text.message());
    return;
  }
  auto level = LevelFromJson(*text);
  if (!level) {
    Log::Error("Level file " + path.string() + " is not a level: " + level.message());
    return;
  }
  // Reached only after the file was read and parsed in full, which is why every error above leaves
  // Level untouched.
  Level = std::move(*level);
}

void LevelAuthoring::SaveLevelJson() {
  fs::path path = LevelFilePath();
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec)) {
    Log::Error(kMissingFile);
    return;
  }
  // Saving before anything was loaded would otherwise replace the designer's file with an empty
  // list.
  if (Level.Obstacles.empty()) {
    Log::Error("Level Obstacles Is Empty");
    return;
  }
  if (auto st = WriteFileAtomic(path, LevelToJson(Level)); !st) Log::Error("Level file not written: " + st.message());
}

void LevelAuthoring::ConvertLinesInCoins() {
  for (int line = 0; line < 5; ++line) {
    if (IsCoinLine(line)) SetLineIntoCoins(line);
  }
}

void LevelAuthoring::SetLineIntoCoins(int line) {
  for (auto& entry : Level.Obstacles) {
    // The former shape is overwritten, while the skip mark stays. Only the level in memory changes
    // until SaveLevelJson is called.
    if (entry.note_data && entry.note_data->stringIndex == line) entry.Obstacle = SHAPE::COIN;
  }
}

void LevelAuthoring::UncheckSkipForAll() {
  for (auto& entry : Level.Obstacles) entry.skip = false;
}

}  // namespace glyph

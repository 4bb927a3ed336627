// player_data.cpp: the player's progress and its save file.
#include "game/progress/player_data.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <sstream>

#include "engine/audio.h"
#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/progress/haptics.h"
#include "game/progress/save_codec.h"

namespace glyph {
namespace fs = std::filesystem;

namespace {
std::string Stamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  return stamp;
}

// Moves (or, with `copy`, copies) `file` to "<file><tag><stamp>[-n]", a name no file has yet: the
// move never replaces a file (RenameNoReplace), so an earlier one kept aside in the same second
// stays. Returns the new name, or empty with `ec` set.
fs::path KeepAside(const fs::path& file, const std::string& tag, bool copy, std::error_code& ec) {
  const std::string stamp = Stamp();
  for (int n = 0; n < 1000; ++n) {
    fs::path candidate = file;
    candidate += tag + stamp + (n ? "-" + std::to_string(n) : "");
    ec.clear();
    if (copy) {
      if (fs::copy_file(file, candidate, fs::copy_options::none, ec)) return candidate;
    } else if (RenameNoReplace(file, candidate, ec)) {
      return candidate;
    }
    if (ec != std::errc::file_exists) return {};
  }
  return {};
}
}  // namespace

void PlayerData::Awake() {
  if (Instance && Instance != this) {
    world().DestroyImmediate(gameObject());
    return;
  }
  Instance = this;
  savePath = (Folders::PersistentDataPath() / save_name).string();
  Log::Info(savePath);
  world().DontDestroyOnLoad(gameObject());
  Load();
  Haptics::Initialize();
}

void PlayerData::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

float PlayerData::GetCurrency() const { return GameData.currency; }

void PlayerData::AddCurrency(float amount) {
  // NaN, infinities and amounts of nothing or less are refused: one bad reward must not spoil
  // the balance for good.
  if (!(amount > 0) || !std::isfinite(amount)) return;
  GameData.currency += amount;
  Save();
}

void PlayerData::RemoveCurrency(float amount) {
  if (!(amount > 0) || !std::isfinite(amount)) return;  // a negative price would add
  if (GameData.currency >= amount) GameData.currency -= amount;
}

bool PlayerData::CanAffordTransaction(float amount) const { return amount <= GameData.currency; }

void PlayerData::Save() {
  if (savesHeld) return;
  ++saveAttempts;
  if (!keepOriginalAs_.empty()) {
    // The loaded file holds members this build does not know; the rewrite would drop them.
    std::error_code ec;
    fs::path kept = KeepAside(keepOriginalAs_, ".newer-", true, ec);
    if (kept.empty()) {
      saveError = "the save holds members this build does not know and could not be copied aside (" + ec.message() + ")";
      Log::Error("Progress could not be saved to " + savePath + ": " + saveError);
      return;
    }
    Log::Warning("The save " + keepOriginalAs_.string() + " holds members this build does not know (" + unknownMembers_ +
                 "); the original was kept as " + kept.string() + " before the first rewrite");
    keepOriginalAs_.clear();
  }
  if (auto st = WriteSaveFile(savePath, GameData, library_name); !st) {
    // Said once while it lasts; each later save tries again.
    if (saveError.empty()) Log::Error("Progress could not be saved to " + savePath + ": " + st.message());
    saveError = st.message();
    return;
  }
  if (!saveError.empty()) Log::Info("Progress is saved to " + savePath + " again");
  saveError.clear();
}

void PlayerData::Load() {
  fs::path path = savePath;
  // An interrupted save leaves only its temporary behind; only the data folder's writer tidies.
  if (DataFolderLock::MayTidy(path.parent_path())) RemoveStaleAtomicTemps(path);
  std::error_code ec;
  const auto status = fs::status(path, ec);  // through a link, what the save is
  if (!fs::exists(status)) {  // no save yet (or a link to one not made yet: it is written through)
    InitializeData();
    AudioListener::SetVolume(GameData.audio_volume);
    return;
  }
  // Write back the library name the file carries, so a save stays readable by the build that made it.
  std::string fileLibrary;
  SaveReadNotes notes;
  auto loaded = LoadSaveFile(path, &fileLibrary, &notes);
  if (loaded) {
    if (!fileLibrary.empty()) library_name = fileLibrary;
    TakeLoaded(std::move(*loaded), notes, path);
  } else if (fs::is_regular_file(status)) {
    // Keep the unreadable file untouched beside the new one and start as on a first start.
    fs::path aside = KeepAside(path, ".unreadable-", false, ec);
    if (aside.empty()) {
      LoadRecovered(path, loaded.message(), "could not be moved aside (" + ec.message() + ")");
    } else {
      quarantinedSave = aside;
      Log::Error("The save " + path.string() + " cannot be read (" + loaded.message() + "); it was kept as " +
                 aside.string() + " and a new save was started");
      GameData = SaveData{};
      InitializeData();
    }
  } else {
    // A folder, a FIFO or a device where the save belongs stays as it is.
    LoadRecovered(path, loaded.message(), "is not a file and stays where it is");
  }
  AudioListener::SetVolume(GameData.audio_volume);
}

void PlayerData::TakeLoaded(SaveData data, const SaveReadNotes& notes, const fs::path& path) {
  GameData = std::move(data);
  RepairNonFinite(path);
  if (notes.bytesAfterEnd > 0)
    Log::Warning("The save " + path.string() + " has " + std::to_string(notes.bytesAfterEnd) +
                 " bytes after its end record; they were ignored");
  if (!notes.unknownMembers.empty()) {
    keepOriginalAs_ = path;
    unknownMembers_.clear();
    for (const std::string& m : notes.unknownMembers) unknownMembers_ += (unknownMembers_.empty() ? "" : ", ") + m;
  }
  // A save with no list reads as an empty one, so the unlocks below have a list to add to.
  if (!GameData.LevelScores) GameData.LevelScores.emplace();
  // Only the free songs an older save lacks are added: those it holds are no news at every start
  // (the "already unlocked" warning is kept for an unlock that really comes twice).
  for (const char* key : kBuiltInSongs)
    if (!IsLevelRegistered(key)) UnlockLevel(key);
}

// NaN or an infinity where a number belongs would show as "nan" coins, add nothing on a clear and
// play NaN samples, and be saved back for good: each goes to its sound value, and the file as it
// was is copied aside first (as a newer build's save is), so nothing of it is lost.
void PlayerData::RepairNonFinite(const fs::path& path) {
  std::string repaired;
  auto repair = [&](float& value, float sound, const char* name, const char* soundText) {
    if (std::isfinite(value)) return;
    std::ostringstream text;
    text << value;
    repaired += std::string(repaired.empty() ? "" : ", ") + name + " " + text.str() + " to " + soundText;
    value = sound;
  };
  repair(GameData.currency, 0, "the coins", "0");
  repair(GameData.audio_volume, 1, "the volume", "1");
  if (repaired.empty()) return;
  std::error_code ec;
  const fs::path kept = KeepAside(path, ".repaired-", true, ec);
  Log::Warning("The save " + path.string() + " held numbers that are no numbers; repaired " + repaired +
               (kept.empty() ? "; the original could not be kept aside (" + ec.message() + ")"
                             : "; the original was kept as " + kept.string()));
}

// The save cannot be read nor moved aside: progress goes to "<save>.recovered" beside it, which a
// later start loads when it reads, so the progress made since is not lost at the next start.
void PlayerData::LoadRecovered(const fs::path& path, const std::string& why, const std::string& state) {
  fs::path recovered = path;
  recovered += ".recovered";
  savePath = recovered.string();
  std::error_code ec;
  if (fs::exists(recovered, ec)) {
    SaveReadNotes notes;
    auto loaded = LoadSaveFile(recovered, nullptr, &notes);
    if (loaded) {
      Log::Error("The save " + path.string() + " cannot be read (" + why + ") and " + state +
                 "; progress is loaded from and saved to " + recovered.string());
      TakeLoaded(std::move(*loaded), notes, recovered);
      return;
    }
    Log::Error("The save " + path.string() + " cannot be read (" + why + ") and " + state + ", and " +
               recovered.string() + " cannot be read either (" + loaded.message() + "); a new save is started there");
  } else {
    Log::Error("The save " + path.string() + " cannot be read (" + why + ") and " + state +
               "; progress is saved to " + recovered.string());
  }
  GameData = SaveData{};
  InitializeData();
}

void PlayerData::InitializeData() {
  GameData.currency = 0;
  GameData.audio_volume = 1;
  GameData.vibrationsOff = false;
  if (!GameData.LevelScores) GameData.LevelScores.emplace();
  for (const char* key : kBuiltInSongs) UnlockLevel(key);
  Save();
}

void PlayerData::ToggleVibrations() {
  GameData.vibrationsOff = !GameData.vibrationsOff;
  Save();
}

void PlayerData::SaveAudioVolume(float volume) {
  GameData.audio_volume = volume;
  Save();
}

float PlayerData::AudioVolume() const { return GameData.audio_volume; }
bool PlayerData::VibrationsOff() const { return GameData.vibrationsOff; }

const LevelScores* PlayerData::Find(const std::string& key) const {
  if (!GameData.LevelScores) return nullptr;
  for (const auto& entry : *GameData.LevelScores) {
    if (entry.levelName && *entry.levelName == key) return &entry;
  }
  return nullptr;
}

LevelScores* PlayerData::Find(const std::string& key) {
  return const_cast<LevelScores*>(static_cast<const PlayerData*>(this)->Find(key));
}

bool PlayerData::IsLevelRegistered(const std::string& key) const { return Find(key) != nullptr; }

void PlayerData::UnlockLevel(const std::string& key) {
  if (IsLevelRegistered(key)) {
    Log::Warning("Level with name " + key + " is already unlocked");
    return;
  }
  if (!GameData.LevelScores) GameData.LevelScores.emplace();
  LevelScores entry;
  entry.levelName = key;
  GameData.LevelScores->push_back(entry);
  Save();
}

void PlayerData::UpdateLevelScore(const std::string& key, int best_combo, int best_score, RANK highest_rank,
                                  bool unlock_pattern_mode) {
  LevelScores* entry = Find(key);
  if (!entry) {
    Log::Error("No level with the name " + key + " is in the list, check that name is correct in game controller");
    return;
  }
  entry->UpdateLevelScore(best_combo, best_score, highest_rank, unlock_pattern_mode);
  Save();
}

int PlayerData::GetLevelBestScore(const std::string& key) const {
  const LevelScores* e = Find(key);
  return e ? e->best_score : 0;
}
int PlayerData::GetLevelBestComobo(const std::string& key) const {
  const LevelScores* e = Find(key);
  return e ? e->best_Combo : 0;
}
RANK PlayerData::GetLevelBestRank(const std::string& key) const {
  const LevelScores* e = Find(key);
  return e ? e->higest_Rank : RANK::NONE;
}
bool PlayerData::GetPatternObstacleUnlocked(const std::string& key) const {
  const LevelScores* e = Find(key);
  return e ? e->pattern_obstacle_unlocked : false;
}

}  // namespace glyph

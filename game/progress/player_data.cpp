// player_data.cpp: the player's progress and its save file.
#include "game/progress/player_data.h"

#include <chrono>
#include <ctime>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/progress/haptics.h"
#include "game/progress/save_codec.h"

namespace glyph {
namespace fs = std::filesystem;

namespace {
// A name beside the unreadable save that no file has yet, so nothing is ever overwritten.
fs::path QuarantineName(const fs::path& save) {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::gmtime(&now));
  for (int n = 0;; ++n) {
    fs::path candidate = save;
    candidate += std::string(".unreadable-") + stamp + (n ? "-" + std::to_string(n) : "");
    std::error_code ec;
    if (!fs::exists(candidate, ec)) return candidate;
  }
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
  if (amount <= 0) return;
  GameData.currency += amount;
  Save();
}

void PlayerData::RemoveCurrency(float amount) {
  if (GameData.currency >= amount) GameData.currency -= amount;
}

bool PlayerData::CanAffordTransaction(float amount) const { return amount <= GameData.currency; }

void PlayerData::Save() {
  if (auto st = WriteSaveFile(savePath, GameData, library_name); !st)
    Log::Error("Progress could not be saved to " + savePath + ": " + st.message());
}

void PlayerData::Load() {
  fs::path path = savePath;
  RemoveStaleAtomicTemps(path);  // an interrupted save leaves only its temporary behind
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    InitializeData();
  } else {
    // Write back the library name the file carries, so a save stays readable by the build that made it.
    std::string fileLibrary;
    auto loaded = LoadSaveFile(path, &fileLibrary);
    if (loaded && !fileLibrary.empty()) library_name = fileLibrary;
    if (!loaded) {
      // Keep the unreadable file untouched beside the new one and start as on a first start.
      fs::path aside = QuarantineName(path);
      fs::rename(path, aside, ec);
      if (ec) {
        Log::Error("The save " + path.string() + " cannot be read (" + loaded.message() +
                   ") and could not be moved aside (" + ec.message() + "); progress of this session will not be saved");
        GameData = SaveData{};
        savePath = (fs::path(savePath).parent_path() / (save_name + ".recovered")).string();
        InitializeData();
      } else {
        quarantinedSave = aside;
        Log::Error("The save " + path.string() + " cannot be read (" + loaded.message() + "); it was kept as " +
                   aside.string() + " and a new save was started");
        GameData = SaveData{};
        InitializeData();
      }
    } else {
      GameData = std::move(*loaded);
      // A save with no list reads as an empty one, so the unlocks below have a list to add to.
      if (!GameData.LevelScores) GameData.LevelScores.emplace();
      for (const char* key : kBuiltInSongs) UnlockLevel(key);
    }
  }
  AudioListener::SetVolume(GameData.audio_volume);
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

// player_data.h: everything the game remembers between starts: currency, the two settings and
// each unlocked song's bests. One kept component; every change that must outlive the app is
// written to the save file at once. The player's settings (vibration off, master volume) live
// here, in the save, not in the engine's prefs: a settings screen reads and changes them here.
#pragma once
#include <filesystem>
#include <string>

#include "engine/component.h"
#include "game/progress/save_codec.h"
#include "game/progress/save_records.h"
#include "game/core/vocabulary.h"

namespace glyph {

class PlayerData : public Component {
 public:
  static inline PlayerData* Instance = nullptr;

  SaveData GameData;             // the progress record in memory
  std::string save_name = "glyphrun.save";  // a plain file name in the persistent-data folder
  bool unlock_all = false;       // debug: song buttons unlock their song and pattern mode
  // While a replay is watched its run's changes stay in memory, never written (the watch puts the
  // record back when it ends).
  bool savesHeld = false;
  std::string savePath;          // persistent-data folder + "/" + save_name, built at start
  // The main module's display name written into the save file's library record; a loaded save
  // keeps the name it carries.
  std::string library_name = std::string(kDefaultSaveLibraryName);

  // The songs every player owns; unlocked again on every load.
  static constexpr const char* kBuiltInSongs[3] = {"Level01", "Vidodi_Quennaro", "Accord_Quennaro"};

  float GetCurrency() const;
  void AddCurrency(float amount);
  void RemoveCurrency(float amount);
  bool CanAffordTransaction(float amount) const;
  void Save();
  void Load();
  void InitializeData();
  void ToggleVibrations();
  void SaveAudioVolume(float volume);
  float AudioVolume() const;
  bool VibrationsOff() const;
  bool IsLevelRegistered(const std::string& key) const;
  void UnlockLevel(const std::string& key);
  void UpdateLevelScore(const std::string& key, int best_combo, int best_score, RANK highest_rank, bool unlock_pattern_mode);
  int GetLevelBestScore(const std::string& key) const;
  int GetLevelBestComobo(const std::string& key) const;  // the best combo (the game's spelling)
  RANK GetLevelBestRank(const std::string& key) const;
  bool GetPatternObstacleUnlocked(const std::string& key) const;

  // Where an unreadable save was kept aside at the last load (empty when none).
  std::filesystem::path quarantinedSave;
  // Why the last save failed (read-only folder, full disk, ...); empty once a save succeeds. Every
  // later change tries again.
  std::string saveError;
  int saveAttempts = 0;
  bool saveFailing() const { return !saveError.empty(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  void TakeLoaded(SaveData data, const SaveReadNotes& notes, const std::filesystem::path& path);
  void RepairNonFinite(const std::filesystem::path& path);
  void LoadRecovered(const std::filesystem::path& path, const std::string& why, const std::string& state);
  const LevelScores* Find(const std::string& key) const;
  LevelScores* Find(const std::string& key);

  std::filesystem::path keepOriginalAs_;  // a loaded save with unknown members, copied aside at the first save
  std::string unknownMembers_;
};

}  // namespace glyph

// song_table.cpp: our songs.
#include "game/level/song_table.h"

namespace glyph {

const std::vector<SongEntry>& SongTable() {
  // The first three are every player's from the start (the save unlocks them on every load); the
  // later ones are bought with the coins of a few clears or unlocked by a rewarded video.
  static const std::vector<SongEntry> songs{
      {"Level01", "Divevidav", "Level1", "Divevidav.mid", "Divevidav", DIFFICULTY_TAG::EASY,
       LEVEL_BUTTON_STATUS::UNLOCKED, 0},
      {"Vidodi_Quennaro", "Vidodi Quennaro", "Level2", "Vidodi_Quennaro.mid", "Vidodi_Quennaro",
       DIFFICULTY_TAG::MEDIUM, LEVEL_BUTTON_STATUS::UNLOCKED, 0},
      {"Accord_Quennaro", "Accord Quennaro", "Level3", "Accord_Quennaro.mid", "Accord_Quennaro",
       DIFFICULTY_TAG::HARD, LEVEL_BUTTON_STATUS::UNLOCKED, 0},
      {"Orsolina_Drift", "Orsolina Drift", "Level4", "Orsolina_Drift.mid", "Orsolina_Drift", DIFFICULTY_TAG::EASY,
       LEVEL_BUTTON_STATUS::CURRENCY_LOCKED, 45},
      {"Kelvara_Dusk", "Kelvara Dusk", "Level5", "Kelvara_Dusk.mid", "Kelvara_Dusk", DIFFICULTY_TAG::MEDIUM,
       LEVEL_BUTTON_STATUS::VIDEO_LOCKED, 0},
      {"Tamburo_Vesk", "Tamburo Vesk", "Level6", "Tamburo_Vesk.mid", "Tamburo_Vesk", DIFFICULTY_TAG::HARD,
       LEVEL_BUTTON_STATUS::CURRENCY_LOCKED, 120},
  };
  return songs;
}

namespace {
template <class Field>
const SongEntry* FindBy(Field field, std::string_view value) {
  for (const SongEntry& song : SongTable())
    if (song.*field == value) return &song;
  return nullptr;
}
}  // namespace

const SongEntry* FindSongByKey(std::string_view key) { return FindBy(&SongEntry::key, key); }
const SongEntry* FindSongByScene(std::string_view scene) { return FindBy(&SongEntry::scene, scene); }
const SongEntry* FindSongByName(std::string_view displayName) { return FindBy(&SongEntry::displayName, displayName); }

}  // namespace glyph

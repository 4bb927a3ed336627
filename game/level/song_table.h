// song_table.h: the one list of the game's songs. The selection screen, the save, the game scenes,
// the level files and the tools all read a song's names and settings from here.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/core/vocabulary.h"

namespace glyph {

struct SongEntry {
  std::string key;          // the song's key in the player's save ("Level01")
  std::string displayName;  // shown to the player and carried as the song name
  std::string scene;        // its game scene
  std::string midiFile;     // the song file in StreamingAssets/
  std::string levelFile;    // the level file: Resources/Levels/<levelFile>.txt
  DIFFICULTY_TAG difficulty = DIFFICULTY_TAG::EASY;
  LEVEL_BUTTON_STATUS lock = LEVEL_BUTTON_STATUS::UNLOCKED;
  int price = 0;            // currency for CURRENCY_LOCKED songs
  std::string artist = "Glyph Runner";  // shown on the song's card
  std::string music;        // the key its music is kept under when not its own (one player's song
                            // in three difficulties has one music); "" = `key`
};

// In the order the selection screen lists them.
const std::vector<SongEntry>& SongTable();
const SongEntry* FindSongByKey(std::string_view key);
const SongEntry* FindSongByScene(std::string_view scene);
const SongEntry* FindSongByName(std::string_view displayName);

}  // namespace glyph

// song_catalogue.h: the songs of the selection screen in screen order (the song table's, then the
// player's own), each as its card shows it: lock state, price, difficulty, best grade, pattern mode,
// where it comes from and why it cannot be played. `glyphrun songs` prints the same list.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"
#include "game/level/song_table.h"
#include "game/progress/save_records.h"
#include "game/core/vocabulary.h"
#include "game/selection/own_songs.h"

namespace glyph {

struct SongCard {
  std::string key;
  std::string title;
  std::string artist;
  LEVEL_BUTTON_STATUS status = LEVEL_BUTTON_STATUS::UNLOCKED;
  int price = 0;
  DIFFICULTY_TAG difficulty = DIFFICULTY_TAG::EASY;
  RANK best = RANK::NONE;
  bool patternUnlocked = false;
  std::string source = "built-in";   // or the file's path
  std::string error;                 // empty when the song can be played
  const SongEntry* entry = nullptr;  // what the game scene plays; null for an unreadable file
  std::optional<OwnSong> own;        // for the player's own songs
};

// The screen's songs against a save: a song is unlocked when the save holds its key (the three
// every player owns always are); the player's own songs always are. The own songs are those the
// library knows (scan its folder first).
std::vector<SongCard> SelectionSongs(const SaveData& save);

// One JSON line: {"key", "title", "artist", "status", "price", "difficulty", "best",
// "pattern_unlocked", "source", "error"}.
std::string SongCardJson(const SongCard& card);

// The song a --song argument names: a key of the table, a "midi:" key of the songs/ folder, or a
// path to a MIDI file (added to the library). An error says why none can be played. The one way
// from a key to a song: what is known already is found as FindKnownSong finds it.
Result<const SongEntry*> ResolveSong(const std::string& keyOrPath);
// A key of a song known now (the table's, or a card of the player's songs the library holds, its
// file playable): no folder is read, no file added. Null for any other key.
const SongEntry* FindKnownSong(const std::string& key);

}  // namespace glyph

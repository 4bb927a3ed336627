// song_catalogue.cpp: the screen's song list and its JSON form.
#include "game/selection/song_catalogue.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <nlohmann/json.hpp>

#include "engine/quoted_bytes.h"
#include "game/progress/player_data.h"
#include "game/charting/chart_difficulty.h"
#include "game/selection/own_song_names.h"

namespace glyph {
namespace {

// Turns the song table, the own-song library and a save into the screen's cards, and turns a key
// or a path into a playable song. SelectionSongs takes the library as it stands, while ResolveSong
// may scan the folder or add a file before it looks. Both built-in and own cards find their
// progress in the save by key, and a save without a score list counts as one without the key. A
// card's `entry` is a pointer, not a copy, so it depends on the table or library that holds the
// song.
const LevelScores* Scores(const SaveData& save, const std::string& key) {
  if (!save.LevelScores) return nullptr;
  for (const LevelScores& s : *save.LevelScores)
    if (s.levelName && *s.levelName == key) return &s;
  return nullptr;
}

// The comparison is by content and case counts, since `key` is a std::string.
bool OwnedByEveryone(const std::string& key) {
  return std::any_of(std::begin(PlayerData::kBuiltInSongs), std::end(PlayerData::kBuiltInSongs),
                     [&key](const char* k) { return key == k; });
}

// Compares byte by byte, ignoring case as std::tolower sees it, so "Neon" equals "NEON". The casts
// matter: std::tolower is undefined for a negative char, which bytes of UTF-8 text can be.
bool SameTitle(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Without a record the card keeps its defaults: no rank and the pattern mode locked. `card.key`
// must be set before the call.
void ReadProgress(const SaveData& save, SongCard& card) {
  if (const LevelScores* s = Scores(save, card.key)) {
    card.best = s->higest_Rank;
    card.patternUnlocked = s->pattern_obstacle_unlocked;
  }
}

}  // namespace

std::vector<SongCard> SelectionSongs(const SaveData& save) {
  std::vector<SongCard> cards;
  for (const SongEntry& song : SongTable()) {
    SongCard card;
    card.key = song.key;
    card.title = song.displayName;
    card.artist = song.artist;
    // The mere presence of a record unlocks a song, whatever rank it holds.
    const bool unlocked = OwnedByEveryone(song.key) || Scores(save, song.key);
    card.status = unlocked ? LEVEL_BUTTON_STATUS::UNLOCKED : song.lock;
    card.price = song.price;
    card.difficulty = song.difficulty;
    // The loop variable must stay a reference: the address of a copy would dangle once the loop
    // moves on.
    card.entry = &song;
    ReadProgress(save, card);
    cards.push_back(std::move(card));
  }
  OwnSongLibrary& library = OwnSongLibrary::Get();
  for (const OwnSong& own : library.Songs()) {
    // A card for each difficulty; a file that cannot be played has the one card that says why.
    for (DIFFICULTY_TAG difficulty : kChartDifficulties) {
      // An unplayable file passes only on the MEDIUM turn, which gives it a single card.
      if (!own.error.empty() && difficulty != DIFFICULTY_TAG::MEDIUM) continue;
      SongCard card;
      card.key = OwnSongCardKey(own.key, difficulty);
      card.title = own.title;
      // A copy of one of ours dropped in the folder carries our song's title: its file's name
      // tells the two cards apart.
      for (const SongEntry& song : SongTable())
        if (SameTitle(song.displayName, own.title)) card.title = own.title + " · " + own.path.filename().string();
      card.artist = std::string(kOwnSongArtist);
      card.difficulty = difficulty;
      card.source = own.path.string();
      card.error = own.error;
      // Looked up by the card's key, difficulty included, so the key must be set first. Status and
      // price keep their defaults: unlocked and 0.
      card.entry = library.Entry(card.key);
      card.own = own;
      ReadProgress(save, card);
      cards.push_back(std::move(card));
    }
  }
  return cards;
}

std::string SongCardJson(const SongCard& c) {
  // The ordered type prints the fields in the order they are assigned here.
  nlohmann::ordered_json line;
  line["key"] = c.key;
  line["title"] = c.title;
  line["artist"] = c.artist;
  line["status"] = std::string(ToString(c.status));
  line["price"] = c.price;
  line["difficulty"] = std::string(ToString(c.difficulty));
  line["best"] = std::string(ToString(c.best));
  line["pattern_unlocked"] = c.patternUnlocked;
  line["source"] = c.source;
  // A playable song gets a JSON null here, not an empty string.
  line["error"] = c.error.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(c.error);
  // A path need not be UTF-8: bytes that are not come out as U+FFFD rather than stopping the list.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

const SongEntry* FindKnownSong(const std::string& key) {
  if (const SongEntry* song = FindSongByKey(key)) return song;
  return OwnSongLibrary::Get().Entry(key);
}

// A table key returns at once without touching the disk. Anything else must become a library key
// before the lookup below, or it ends in an error that lists the accepted forms.
Result<const SongEntry*> ResolveSong(const std::string& keyOrPath) {
  if (const SongEntry* song = FindSongByKey(keyOrPath)) return song;
  OwnSongLibrary& library = OwnSongLibrary::Get();
  std::string key = keyOrPath;
  // Tests for a prefix: rfind from position 0 can match only at the start. It comes before the
  // file name test, so a "midi:" key is never taken for a path.
  if (keyOrPath.rfind(kOwnSongKeyPrefix, 0) == 0) {
    library.Scan(OwnSongLibrary::Folder());
  } else if (IsMidiFileName(keyOrPath)) {
    auto added = library.Add(keyOrPath);
    if (!added) return added.error();
    // From here on the library's key replaces the path the caller gave.
    key = *added;
  } else {
    std::string keys;
    for (const SongEntry& s : SongTable()) keys += (keys.empty() ? "" : ", ") + s.key;
    return MakeError("unknown song '" + keyOrPath + "' (songs: " + keys + ", midi:NAME[/EASY|/HARD] or FILE.mid)");
  }
  auto own = library.Find(key);
  if (!own) return MakeError("no song '" + key + "' in " + QuoteText(OwnSongLibrary::Folder().string()));
  // A file the library knows but cannot play stops here with its own reason, so the last line is
  // reached only for a file without an error.
  if (!own->error.empty()) return MakeError(QuoteText(own->path.string()) + ": " + own->error);
  return FindKnownSong(key);
}

}  // namespace glyph

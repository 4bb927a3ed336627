// own_song_chart.h: a player's own MIDI file made into a song of the game: its title, and its
// levels in EASY, MEDIUM and HARD (from its chart track when it has one, else charted from its
// melody: game/charting/), each a card of its own with its own key. Pure functions of the bytes.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "game/charting/chart_difficulty.h"
#include "game/level/level_data.h"
#include "game/core/vocabulary.h"

namespace glyph {

inline constexpr std::string_view kOwnSongKeyPrefix = "midi:";
inline constexpr std::string_view kOwnSongArtist = "Your song";
inline constexpr size_t kOwnSongTitleLength = 40;  // characters shown on the card

// The save key of a file: "midi:" + its name without the extension, quoted (QuoteText).
std::string OwnSongKey(const std::filesystem::path& file);
// The save key of one difficulty's card: MEDIUM keeps the song's key (the one card a song had,
// whose bests stay), EASY and HARD add "/EASY" and "/HARD" (no file name holds a '/').
std::string OwnSongCardKey(std::string_view songKey, DIFFICULTY_TAG difficulty);
// A card's key split back into the song's key and the difficulty; any other key is the song's own,
// MEDIUM.
struct OwnSongCardOf {
  std::string song;
  DIFFICULTY_TAG difficulty = DIFFICULTY_TAG::MEDIUM;
};
OwnSongCardOf SplitOwnSongCardKey(std::string_view cardKey);
// Whether a path names a MIDI file by its extension (.mid or .midi, any case).
bool IsMidiFileName(const std::filesystem::path& file);

// Text fit for a card: surrounding blanks trimmed, control characters and bytes that are not
// UTF-8 written as \xnn (a backslash as \\, as QuoteText writes them), at most `maxLength` characters (a longer text ends
// in "…").
std::string EscapedTitle(std::string_view raw, size_t maxLength = kOwnSongTitleLength);

struct OwnSongChart {
  std::string title;          // the first track's name, else the file's name; escaped
  bool fromChartTrack = false;  // the notes came from a "GLYPH CHART" track
  double lengthSeconds = 0;   // of the whole file
  double bpm = 120;           // at the start
  // One level a difficulty, in the order of kChartDifficulties (EASY, MEDIUM, HARD); entries in
  // time order, the last one sets the goal.
  std::array<LevelData, kChartDifficulties.size()> levels;
};

// Reads the file and makes its levels. An error (one line) when the file is not readable MIDI,
// breaks a level limit, or has too few notes to make a level of.
Result<OwnSongChart> ChartOwnSong(std::span<const uint8_t> bytes, const std::string& fileStem);

}  // namespace glyph

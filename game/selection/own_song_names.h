// own_song_names.h: the names a player's own song goes by: its key and its cards' keys (what the
// save, `glyphrun songs` and `simulate --song` use), whether a file is one, and its title as a
// card shows it. Pure functions of the file's name and text.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace glyph

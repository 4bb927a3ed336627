// level_limits.h: the limits of what a level (and the song it is made from) may hold, in one
// place. No song of ours comes near them; they exist so that a hand-edited or hostile level file
// or MIDI file is refused when it is read, with an error naming the file's entry, instead of
// laying road until memory runs out, never ending, or rendering days of audio. The level file's
// reader (LevelFromJson) checks every entry; the song's length is checked by the MIDI reader's
// callers that render (RenderSong) or place (NoteGeneration).
#pragma once
#include <cstddef>
#include <string>

#include "engine/result.h"

namespace glyph {

// The latest moment of a level's note (timeAppear, seconds from the song's start): four hours.
// Times must also be finite and not negative.
inline constexpr double kMaxLevelSeconds = 14400;
// The longest song that is rendered or placed: the same four hours.
inline constexpr double kMaxSongSeconds = kMaxLevelSeconds;
// The most entries a level file may hold.
inline constexpr size_t kMaxLevelEntries = 100000;
// Entries lie on lines 0 to kLineCount - 1.
inline constexpr int kLineCount = 5;

// Each checker returns an error that starts with `where` (an entry such as "Obstacles[3]" or a
// song's name), or success.
Status CheckNoteTime(double seconds, const std::string& where);
Status CheckLine(int line, const std::string& where);
Status CheckEntryCount(size_t entries, const std::string& where);
Status CheckSongLength(double seconds, const std::string& where);

}  // namespace glyph

// song_choice.h: what a start of a song carries into its game scene, outside the screen's own
// GoToLevel (a song given on the command line, the simulator, tests).
#pragma once
#include "game/level/song_table.h"
#include "game/core/vocabulary.h"

namespace glyph {

// Writes the song, its difficulty and the obstacle mode into the carrier (the one the game scene
// reads), and chooses a player's own song for the generic scene; logs a warning when there is no
// carrier.
void WriteSongChoice(const SongEntry& song, LEVEL_OBSTACLES mode);

}  // namespace glyph

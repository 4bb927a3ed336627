// song_choice.cpp: writing a song's choice into the carrier.
#include "game/selection/song_choice.h"

#include "engine/log.h"
#include "game/level/level_customization_manager.h"
#include "game/selection/own_songs.h"

namespace glyph {

// Registers an own song's choice with the library before looking for the carrier, so a missing
// carrier loses only the name, difficulty and mode, and the caller gets a logged warning, not a
// failure.
void WriteSongChoice(const SongEntry& song, LEVEL_OBSTACLES mode) {
  if (song.scene == kOwnSongScene) OwnSongLibrary::Get().Choose(song.key);
  LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  if (!carrier) {
    Log::Warning("No level customization instance: the song's choice is not carried");
    return;
  }
  carrier->SetSongName(song.displayName);
  carrier->SetDifficulty(song.difficulty);
  carrier->SetObstacleType(mode);
}

}  // namespace glyph

// song_music.h: a song's music made ready to play. Every load of a song's music goes through
// LoadSongMusic (a game scene's, the tutorial's track, the player's own songs, the simulator's,
// practice's music at its tempo): what differs between them is said in the request.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/result.h"
#include "game/song/song_cache.h"
#include "game/song/song_render.h"

namespace glyph {

struct SongMusicRequest {
  std::filesystem::path midiFile;
  std::string clipName;            // the clip's name in the audio store: one already there is taken as it is
  std::filesystem::path cacheDir;  // empty: DefaultSongCacheDir()
  // The render's settings (a track's tail, a practice tempo, a background render). Without
  // `cancelled` the load stops when the loading scene's preparation is cancelled (Esc there).
  RenderOptions render;
  std::function<void(float)> progress;  // 0 to 1; 1 once the clip is there
};

struct SongMusic {
  std::shared_ptr<AudioClip> clip;
  bool registered = false;  // was in the audio store already: nothing was read
  SongLoadInfo load;        // the cache file it streams from (empty when it was registered)
};

// Blocks; any thread. The error is the cache's or the render's.
Result<SongMusic> LoadSongMusic(const SongMusicRequest& request);

}  // namespace glyph

// music_files.cpp: the command line's prerendered music: music-<key>.pcm in the music folder.
#include "game/song/prerendered_music.h"
#include "game/song/song_cache.h"
#include "web/music/prerendered_source.h"

namespace glyph {

// Finds a song's ready-made audio by a file name built from its playable bytes and the sample
// rate, reads it with the matching cache key, and hands it on only when it is stereo and exactly
// as long as the caller asked.
Result<PcmAudio> LoadPrerenderedMusic(const std::vector<uint8_t>& playable, size_t frames, const RenderOptions& options,
                                      const ProgressFn& progress) {
  const auto file = PrerenderedMusicDir() / PrerenderedMusicName(playable, options.sampleRate);
  auto audio = ReadSongCache(file, PrerenderedMusicKey(playable, options.sampleRate));
  if (!audio) return MakeError("this build renders no music, and its prerendered music cannot be read: " +
                               audio.message());
  if (audio->channels != 2 || audio->Frames() != frames)
    return MakeError(file.string() + ": prerendered for another length or layout (" +
                     std::to_string(audio->Frames()) + " frames, the song has " + std::to_string(frames) + ")");
  // Progress has no steps in between: it goes straight to 1.0, and only on success.
  if (progress) progress(1.0);
  return audio;
}

}  // namespace glyph

// song_music.cpp: the one load of a song's music, through the song cache into the audio store.
#include "game/song/song_music.h"

#include "engine/scene_manager.h"
#include "game/song/practice_renders.h"

namespace glyph {

Result<SongMusic> LoadSongMusic(const SongMusicRequest& request) {
  const auto report = [&request](float fraction) {
    if (request.progress) request.progress(fraction);
  };
  SongMusic music;
  if (auto known = AudioClip::Find(request.clipName)) {
    music.clip = std::move(known);
    music.registered = true;
    report(1);
    return music;
  }
  RenderOptions render = request.render;
  if (!render.cancelled) render.cancelled = [] { return SceneManager::PreparationCancelled(); };
  auto clip = LoadSongClip(request.midiFile, request.cacheDir.empty() ? DefaultSongCacheDir() : request.cacheDir,
                           request.clipName, [&report](double f) { report(static_cast<float>(f)); }, render, &music.load);
  if (!clip) return clip.error();
  music.clip = std::move(*clip);
  // A practice's render is one of a few kept: the oldest go as new ones are used.
  if (render.tempoPercent != 100 && !music.load.cacheFile.empty())
    KeepPracticeRender(request.cacheDir.empty() ? DefaultSongCacheDir() : request.cacheDir, music.load.cacheFile);
  AudioClip::Register(request.clipName, music.clip);
  report(1);
  return music;
}

}  // namespace glyph

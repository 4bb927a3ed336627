// song_music.cpp: the one load of a song's music, through the song cache into the audio store.
#include "game/song/song_music.h"

#include "engine/scene_manager.h"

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
  AudioClip::Register(request.clipName, music.clip);
  report(1);
  return music;
}

}  // namespace glyph

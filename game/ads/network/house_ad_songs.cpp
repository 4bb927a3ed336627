// house_ad_songs.cpp: choosing the promoted song and cutting its music.
#include "game/ads/network/house_ad_songs.h"

#include <algorithm>
#include <vector>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "game/level/game_scenes.h"
#include "game/level/song_table.h"
#include "game/song/song_cache.h"

namespace glyph {
namespace {

std::shared_ptr<AudioClip> Cut(const std::string& name, int sampleRate, int channels, const std::vector<float>& samples,
                               double seconds) {
  if (channels <= 0 || sampleRate <= 0) return nullptr;
  const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
  const int64_t want = std::min<int64_t>(frames, static_cast<int64_t>(seconds * sampleRate));
  if (want <= 0) return nullptr;
  const int64_t start = std::min<int64_t>(frames / 3, frames - want);
  std::vector<float> part(samples.begin() + start * channels, samples.begin() + (start + want) * channels);
  // A short fade at both ends, so the cut does not click.
  const int64_t fade = std::min<int64_t>(want / 4, sampleRate / 5);
  for (int64_t f = 0; f < fade; ++f) {
    const float g = static_cast<float>(f) / static_cast<float>(fade);
    for (int c = 0; c < channels; ++c) {
      part[f * channels + c] *= g;
      part[(want - 1 - f) * channels + c] *= g;
    }
  }
  return AudioClip::FromSamples(name, sampleRate, channels, std::move(part));
}

}  // namespace

HouseAdSong NextHouseAdSong(int& rotation) {
  const auto& songs = SongTable();
  if (songs.empty()) return {"", "Glyph Runner"};
  const SongEntry& song = songs[static_cast<size_t>(rotation) % songs.size()];
  ++rotation;
  return {song.key, song.displayName};
}

std::shared_ptr<AudioClip> HouseAdMusic(const std::string& songKey, double seconds) {
  const SongEntry* song = FindSongByKey(songKey);
  if (!song || seconds <= 0) return nullptr;
  const std::string name = "HouseAd/" + song->key;
  if (auto kept = AudioClip::Find(name)) return kept;
  std::shared_ptr<AudioClip> music;
  if (auto loaded = AudioClip::Find(SongClipName(*song))) {
    music = Cut(name, loaded->sampleRate, loaded->channels, loaded->samples, seconds);
  } else {
    auto midi = ReadFileBytes(Folders::StreamingAssetsPath() / song->midiFile);
    if (!midi) return nullptr;
    const std::string key = SongCacheKey(*midi, RenderOptions{});
    auto cached = ReadSongCache(SongCachePath(DefaultSongCacheDir(), key), key);
    if (!cached) return nullptr;
    music = Cut(name, cached->sampleRate, cached->channels, cached->samples, seconds);
  }
  if (music) AudioClip::Register(name, music);
  return music;
}

}  // namespace glyph

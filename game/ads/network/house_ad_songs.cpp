// house_ad_songs.cpp: choosing the promoted song and cutting its music.
#include "game/ads/network/house_ad_songs.h"

#include <algorithm>
#include <vector>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "game/level/game_scenes.h"
#include "game/level/song_table.h"
#include "game/song/fade_ends.h"
#include "game/song/song_cache.h"

namespace glyph {
namespace {

// `seconds` from a third of the way into `from`, read through its stream when it streams (a
// loaded song does: its samples are not in memory).
std::shared_ptr<AudioClip> Cut(const std::string& name, const AudioClip& from, double seconds) {
  const int channels = from.channels, sampleRate = from.sampleRate;
  if (channels <= 0 || sampleRate <= 0) return nullptr;
  const int64_t frames = from.frames();
  const int64_t want = std::min<int64_t>(frames, static_cast<int64_t>(seconds * sampleRate));
  if (want <= 0) return nullptr;
  const int64_t start = std::min<int64_t>(frames / 3, frames - want);
  std::vector<float> part = from.ReadFrames(start, want);
  if (part.size() != static_cast<size_t>(want * channels)) return nullptr;  // the file could not be read
  // A short fade at both ends, so the cut does not click.
  FadeEnds(part, channels, static_cast<size_t>(std::min<int64_t>(want / 4, sampleRate / 5)));
  return AudioClip::FromSamples(name, sampleRate, channels, std::move(part));
}

}  // namespace

HouseAdSong PickHouseAdSong(const std::vector<SongEntry>& songs, std::string_view playing, std::string_view last,
                            uint32_t draw) {
  if (songs.empty()) return {"", "Glyph Runner"};
  std::vector<const SongEntry*> others, notPlaying;
  for (const SongEntry& song : songs) {
    if (song.key == playing) continue;
    notPlaying.push_back(&song);
    if (song.key != last) others.push_back(&song);
  }
  const std::vector<const SongEntry*>& from = !others.empty() ? others : notPlaying;
  const SongEntry& song = from.empty() ? songs[draw % songs.size()] : *from[draw % from.size()];
  return {song.key, song.displayName};
}

std::shared_ptr<AudioClip> HouseAdMusic(const std::string& songKey, double seconds) {
  const SongEntry* song = FindSongByKey(songKey);
  if (!song || seconds <= 0) return nullptr;
  const std::string name = "HouseAd/" + song->key;
  if (auto kept = AudioClip::Find(name)) return kept;
  std::shared_ptr<AudioClip> music;
  if (auto loaded = AudioClip::Find(SongClipName(*song))) {
    music = Cut(name, *loaded, seconds);
  } else {
    // The cache file, opened as a stream: only the excerpt is read into memory.
    auto midi = ReadFileBytes(Folders::StreamingAssetsPath() / song->midiFile);
    if (!midi) return nullptr;
    const std::string key = SongCacheKey(*midi, RenderOptions{});
    auto cached = OpenSongCache(SongCachePath(DefaultSongCacheDir(), key), key, name);
    if (!cached) return nullptr;
    music = Cut(name, **cached, seconds);
  }
  if (music) AudioClip::Register(name, music);
  return music;
}

}  // namespace glyph

// song_cache.h: rendered song audio cached on disk (the persistent-data folder's cache/), keyed by a
// hash of the MIDI bytes, the soundfont and the render settings. Written atomically; a cache file
// that does not check out is rendered anew and replaced. Never part of the repository.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/result.h"
#include "game/song/song_render.h"

namespace glyph {

// 16 hex digits: FNV-1a 64 over a format tag, the MIDI bytes, the soundfont's path, size and time,
// and every render setting.
std::string SongCacheKey(std::span<const uint8_t> midi, const RenderOptions& options);
std::filesystem::path SongCachePath(const std::filesystem::path& cacheDir, const std::string& key);  // song-<key>.pcm
std::filesystem::path DefaultSongCacheDir();  // Folders::PersistentDataPath() / "cache"

// The cache file: "GLYPHPCM", format version, sample rate, channels, frames, key, the frames of a
// block and of an energy step, a digest of the header and its tables; then a digest of each block of
// samples and the energy of each half second (for previews); then the 16-bit samples. A file of
// another format version is not used (the song is rendered again).
Status WriteSongCache(const std::filesystem::path& path, const std::string& key, const PcmAudio& audio);
// The whole song, every block checked.
Result<PcmAudio> ReadSongCache(const std::filesystem::path& path, const std::string& key);
// Whether the header says this render, in this format, and the file has the size it says: what
// a song card needs to show its song ready, without reading its samples.
Status CheckSongCacheHeader(const std::filesystem::path& path, const std::string& key);
// Whether the cache file holds this render whole: the header, the size, the tables and every block
// (the whole file read once, a block at a time).
Status VerifySongCache(const std::filesystem::path& path, const std::string& key);
// The header and its tables checked, and the first block, then a clip that streams its samples
// from the file as it plays, each block checked as the read ahead first reaches it: a damaged block
// plays as silence, is told, and its file is removed so the song's next load renders it again.
Result<std::shared_ptr<AudioClip>> OpenSongCache(const std::filesystem::path& path, const std::string& key,
                                                 const std::string& clipName);

// What a cache file says of its song without its samples: its layout and the energy (the sum of
// squared samples) of each whole half second, `energyFrames` frames each.
struct SongCacheSummary {
  int sampleRate = 0, channels = 0;
  uint64_t frames = 0;
  uint32_t energyFrames = 0;
  std::vector<double> energies;
};
struct SongCacheExcerpt {
  double startSeconds = 0;
  PcmAudio audio;
};
// `seconds` of the song from where `pick` says (seconds into the song, read from the summary),
// reading those blocks only, each checked.
Result<SongCacheExcerpt> ReadSongCacheExcerpt(const std::filesystem::path& path, const std::string& key,
                                              const std::function<double(const SongCacheSummary&)>& pick,
                                              double seconds);

// The music cache's total bound: 2 GB unless the settings say otherwise.
inline constexpr uint64_t kDefaultMusicCacheBytes = uint64_t(2) << 30;
// Keeps the song files of the cache folder (song-*.pcm) within `limit` bytes in all by removing
// files of `removable` (the player's own songs' music, which is rendered again when chosen), the
// least recently played first; the rest are never removed. Returns the files removed.
std::vector<std::filesystem::path> BoundSongCache(const std::filesystem::path& cacheDir, uint64_t limit,
                                                  const std::vector<std::filesystem::path>& removable);
// Marks a cache file as played now (its modification time, which BoundSongCache orders by).
void MarkSongCachePlayed(const std::filesystem::path& cacheFile);

struct SongLoadInfo {
  bool fromCache = false;
  std::filesystem::path cacheFile;
};

// Every load below goes through one path: a valid cache file is used as it is; else the song is
// rendered, at most once at a time in this process (a second load of the same song waits for the
// first one's file, see render_flights.h), and written to the cache atomically. A cancelled render
// writes nothing.

// Reads the MIDI file; returns the cached audio when a valid cache file exists, else renders it (with
// progress), writes the cache and returns it. A cache that cannot be written is logged as a warning.
Result<PcmAudio> LoadOrRenderSong(const std::filesystem::path& midiPath, const std::filesystem::path& cacheDir,
                                  const ProgressFn& progress = {}, const RenderOptions& options = {},
                                  SongLoadInfo* info = nullptr);

// The song's clip for playing: streamed from its cache file, rendered and cached first when there
// is no valid one. Held in memory only when the cache file cannot be written or read back.
Result<std::shared_ptr<AudioClip>> LoadSongClip(const std::filesystem::path& midiPath, const std::filesystem::path& cacheDir,
                                                const std::string& clipName, const ProgressFn& progress = {},
                                                const RenderOptions& options = {}, SongLoadInfo* info = nullptr);

// Makes sure the cache holds the song, keeping nothing in memory (the music prepared in the
// background): a valid cache file is left as it is, else the song is rendered and written. An
// error when it cannot be rendered or written.
Status PrepareSongCache(const std::filesystem::path& midiPath, const std::filesystem::path& cacheDir,
                        const ProgressFn& progress = {}, const RenderOptions& options = {},
                        SongLoadInfo* info = nullptr);

}  // namespace glyph

// song_cache.cpp: the cache file's layout, its checks, and load-or-render.
#include "game/song/song_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"

namespace glyph {
namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'G', 'L', 'Y', 'P', 'H', 'P', 'C', 'M'};
constexpr uint32_t kVersion = 1;
constexpr size_t kHeaderSize = 8 + 4 + 4 + 4 + 8 + 8 + 8;

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Value(const T& v) { Add(&v, sizeof v); }
  void Text(const std::string& s) {
    Value(uint64_t(s.size()));
    Add(s.data(), s.size());
  }
};

uint64_t KeyNumber(const std::string& key) { return std::strtoull(key.c_str(), nullptr, 16); }

template <class T>
void Put(std::string& out, T v) {
  for (size_t i = 0; i < sizeof(T); ++i) out.push_back(char(uint64_t(v) >> (8 * i)));
}
template <class T>
T Get(const uint8_t* p) {
  uint64_t v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= uint64_t(p[i]) << (8 * i);
  return T(v);
}
}  // namespace

std::string SongCacheKey(std::span<const uint8_t> midi, const RenderOptions& options) {
  Fnv f;
  f.Text("glyphrun song render v1");
  f.Value(uint64_t(midi.size()));
  f.Add(midi.data(), midi.size());
  const fs::path soundfont = options.soundfont.empty() ? DefaultSoundfont() : options.soundfont;
  std::error_code ec;
  f.Text(fs::weakly_canonical(soundfont, ec).string());
  f.Value(uint64_t(fs::file_size(soundfont, ec)));
  const auto time = fs::last_write_time(soundfont, ec);
  f.Value(int64_t(ec ? 0 : time.time_since_epoch().count()));
  f.Value(int64_t(options.sampleRate));
  f.Value(options.gain);
  f.Value(options.tailSeconds);
  f.Value(options.peakLimit);
  f.Value(uint8_t(options.skipChart));
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(f.h));
  return hex;
}

fs::path SongCachePath(const fs::path& cacheDir, const std::string& key) { return cacheDir / ("song-" + key + ".pcm"); }

fs::path DefaultSongCacheDir() { return Folders::PersistentDataPath() / "cache"; }

Status WriteSongCache(const fs::path& path, const std::string& key, const PcmAudio& audio) {
  std::string bytes;
  bytes.reserve(kHeaderSize + audio.samples.size() * 2);
  bytes.append(kMagic, 8);
  Put<uint32_t>(bytes, kVersion);
  Put<uint32_t>(bytes, uint32_t(audio.sampleRate));
  Put<uint32_t>(bytes, uint32_t(audio.channels));
  Put<uint64_t>(bytes, uint64_t(audio.Frames()));
  Put<uint64_t>(bytes, KeyNumber(key));
  const size_t checksumAt = bytes.size();
  Put<uint64_t>(bytes, 0);
  for (float s : audio.samples) {
    const int16_t q = int16_t(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    Put<uint16_t>(bytes, uint16_t(q));
  }
  Fnv sum;
  sum.Add(bytes.data() + kHeaderSize, bytes.size() - kHeaderSize);
  for (size_t i = 0; i < 8; ++i) bytes[checksumAt + i] = char(sum.h >> (8 * i));
  return WriteFileAtomic(path, bytes);
}

Result<PcmAudio> ReadSongCache(const fs::path& path, const std::string& key) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return bytes.error();
  const auto& b = *bytes;
  const std::string where = "cache file " + path.string();
  if (b.size() < kHeaderSize || std::memcmp(b.data(), kMagic, 8) != 0) return MakeError(where + " is not a song cache");
  if (Get<uint32_t>(b.data() + 8) != kVersion) return MakeError(where + " has another version");
  PcmAudio audio;
  audio.sampleRate = int(Get<uint32_t>(b.data() + 12));
  audio.channels = int(Get<uint32_t>(b.data() + 16));
  const uint64_t frames = Get<uint64_t>(b.data() + 20);
  if (Get<uint64_t>(b.data() + 28) != KeyNumber(key)) return MakeError(where + " belongs to another render");
  if (audio.channels < 1 || audio.channels > 8 || audio.sampleRate <= 0 ||
      frames > (b.size() - kHeaderSize) / 2 / uint64_t(audio.channels) ||
      b.size() != kHeaderSize + frames * uint64_t(audio.channels) * 2)
    return MakeError(where + " has the wrong size");
  Fnv sum;
  sum.Add(b.data() + kHeaderSize, b.size() - kHeaderSize);
  if (Get<uint64_t>(b.data() + 36) != sum.h) return MakeError(where + " fails its checksum");
  audio.samples.resize(size_t(frames) * size_t(audio.channels));
  const uint8_t* p = b.data() + kHeaderSize;
  for (size_t i = 0; i < audio.samples.size(); ++i, p += 2) audio.samples[i] = float(Get<int16_t>(p)) / 32767.0f;
  return audio;
}

Result<PcmAudio> LoadOrRenderSong(const fs::path& midiPath, const fs::path& cacheDir, const ProgressFn& progress,
                                  const RenderOptions& options, SongLoadInfo* info) {
  auto midi = ReadFileBytes(midiPath);
  if (!midi) return midi.error();
  const std::string key = SongCacheKey(*midi, options);
  const fs::path cacheFile = SongCachePath(cacheDir, key);
  if (info) *info = {false, cacheFile};
  std::error_code ec;
  if (fs::exists(cacheFile, ec)) {
    auto cached = ReadSongCache(cacheFile, key);
    if (cached) {
      if (info) info->fromCache = true;
      if (progress) progress(1.0);
      return cached;
    }
    Log::Warning(cached.message() + "; rendering " + midiPath.filename().string() + " again");
  }
  auto audio = RenderSong(*midi, options, progress);
  if (!audio) return MakeError(midiPath.string() + ": " + audio.message());
  RemoveStaleAtomicTemps(cacheFile);
  if (auto written = WriteSongCache(cacheFile, key, *audio); !written)
    Log::Warning("cannot write the song cache: " + written.message());
  return audio;
}

}  // namespace glyph

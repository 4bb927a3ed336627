// song_cache.cpp: the cache file's layout, its checks, and load-or-render.
#include "game/song/song_cache.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include "engine/audio_stream.h"
#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "game/song/render_flights.h"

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

namespace {
// What the header says, checked against the file's size.
struct CacheLayout {
  int sampleRate = 0, channels = 0;
  uint64_t frames = 0, checksum = 0;
};

Result<CacheLayout> CheckHeader(const uint8_t* b, uint64_t size, const std::string& key, const std::string& where) {
  if (size < kHeaderSize || std::memcmp(b, kMagic, 8) != 0) return MakeError(where + " is not a song cache");
  if (Get<uint32_t>(b + 8) != kVersion) return MakeError(where + " has another version");
  CacheLayout layout;
  layout.sampleRate = int(Get<uint32_t>(b + 12));
  layout.channels = int(Get<uint32_t>(b + 16));
  layout.frames = Get<uint64_t>(b + 20);
  if (Get<uint64_t>(b + 28) != KeyNumber(key)) return MakeError(where + " belongs to another render");
  if (layout.channels < 1 || layout.channels > 8 || layout.sampleRate <= 0 ||
      layout.frames > (size - kHeaderSize) / 2 / uint64_t(layout.channels) ||
      size != kHeaderSize + layout.frames * uint64_t(layout.channels) * 2)
    return MakeError(where + " has the wrong size");
  layout.checksum = Get<uint64_t>(b + 36);
  return layout;
}
}  // namespace

Result<PcmAudio> ReadSongCache(const fs::path& path, const std::string& key) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return bytes.error();
  const auto& b = *bytes;
  const std::string where = "cache file " + path.string();
  auto layout = CheckHeader(b.data(), b.size(), key, where);
  if (!layout) return layout.error();
  Fnv sum;
  sum.Add(b.data() + kHeaderSize, b.size() - kHeaderSize);
  if (layout->checksum != sum.h) return MakeError(where + " fails its checksum");
  PcmAudio audio;
  audio.sampleRate = layout->sampleRate;
  audio.channels = layout->channels;
  audio.samples.resize(size_t(layout->frames) * size_t(audio.channels));
  const uint8_t* p = b.data() + kHeaderSize;
  for (size_t i = 0; i < audio.samples.size(); ++i, p += 2) audio.samples[i] = float(Get<int16_t>(p)) / 32767.0f;
  return audio;
}

namespace {
// The header's checks, then the checksum over the samples, read a block at a time.
Result<CacheLayout> VerifyFile(const fs::path& path, const std::string& key) {
  const std::string where = "cache file " + path.string();
  // Opened without blocking: a FIFO or anything else that is not a regular file at the cache's
  // place is a cache miss, never waited on.
  auto fd = OpenRegularFile(path);
  if (!fd) return fd.error();
  std::FILE* file = ::fdopen(*fd, "rb");
  if (!file) {
    ::close(*fd);
    return MakeError(where + ": " + std::strerror(errno));
  }
  std::error_code ec;
  const uint64_t size = fs::file_size(path, ec);
  uint8_t header[kHeaderSize];
  const bool headerRead = !ec && std::fread(header, 1, kHeaderSize, file) == kHeaderSize;
  auto layout = headerRead ? CheckHeader(header, size, key, where) : Result<CacheLayout>(MakeError(where + " is not a song cache"));
  if (!layout) {
    std::fclose(file);
    return layout.error();
  }
  Fnv sum;
  std::vector<uint8_t> block(1 << 20);
  uint64_t left = size - kHeaderSize;
  while (left > 0) {
    const size_t n = std::fread(block.data(), 1, size_t(std::min<uint64_t>(left, block.size())), file);
    if (n == 0) break;
    sum.Add(block.data(), n);
    left -= n;
  }
  std::fclose(file);
  if (left != 0 || layout->checksum != sum.h) return MakeError(where + " fails its checksum");
  return layout;
}
}  // namespace

Status VerifySongCache(const fs::path& path, const std::string& key) {
  auto layout = VerifyFile(path, key);
  if (!layout) return layout.error();
  return {};
}

Result<std::shared_ptr<AudioClip>> OpenSongCache(const fs::path& path, const std::string& key, const std::string& clipName) {
  auto layout = VerifyFile(path, key);
  if (!layout) return layout.error();
  auto stream = PcmFileStream::Open(path, kHeaderSize, layout->channels, int64_t(layout->frames));
  if (!stream) return stream.error();
  return AudioClip::FromStream(clipName, layout->sampleRate, std::move(*stream));
}

namespace {
// The cache's temporaries are the data folder's writer's to tidy (the lock's holder).
void TidyCache(const fs::path& cacheDir, const fs::path& cacheFile) {
  if (DataFolderLock::MayTidy(cacheDir.parent_path())) RemoveStaleAtomicTemps(cacheFile);
}

// Said once a run of the program, where the player sees it: every start renders again.
void SayCacheNotWritten(const fs::path& cacheDir, const Status& written) {
  static std::mutex mutex;
  static std::set<fs::path> told;
  std::lock_guard<std::mutex> guard(mutex);
  if (told.insert(cacheDir).second)
    Log::Error("The song cache cannot be written (" + written.message() + "): songs are rendered again at every start");
}
}  // namespace

namespace {
// The one path of a song's load: the cache when it holds this song (read by `fromCache`), else a
// render that is written to the cache and handed to `fromRender` with the cache file's state.
template <typename T, typename FromCache, typename FromRender>
Result<T> LoadThroughCache(const fs::path& midiPath, const fs::path& cacheDir, const ProgressFn& progress,
                           const RenderOptions& options, SongLoadInfo* info, FromCache fromCache,
                           FromRender fromRender) {
  auto midi = ReadFileBytes(midiPath);
  if (!midi) return midi.error();
  const std::string key = SongCacheKey(*midi, options);
  const fs::path cacheFile = SongCachePath(cacheDir, key);
  if (info) *info = {false, cacheFile};
  std::error_code ec;
  const auto tryCache = [&]() -> std::optional<Result<T>> {
    if (!fs::exists(cacheFile, ec)) return std::nullopt;
    Result<T> cached = fromCache(cacheFile, key);
    if (!cached) {
      Log::Warning(cached.message() + "; rendering " + midiPath.filename().string() + " again");
      return std::nullopt;
    }
    if (info) info->fromCache = true;
    if (progress) progress(1.0);
    return cached;
  };
  if (auto cached = tryCache()) return std::move(*cached);
  // One render of this song at a time: after another one ended, its file is looked at first.
  auto ticket = RenderFlights::Get().Claim(cacheFile, options.background, progress, options.cancelled);
  if (!ticket) return MakeError(midiPath.string() + ": the render was cancelled");
  if (ticket->waited()) {
    if (auto cached = tryCache()) return std::move(*cached);
  }
  RenderOptions run = options;
  run.cancelled = [&options, &ticket] {
    ticket->StepAside(options.cancelled);
    return options.cancelled && options.cancelled();
  };
  auto audio = RenderSong(*midi, run, [&](double fraction) {
    ticket->Report(fraction);
    if (progress) progress(fraction);
  });
  if (!audio) return MakeError(midiPath.string() + ": " + audio.message());
  TidyCache(cacheDir, cacheFile);
  auto written = WriteSongCache(cacheFile, key, *audio);
  if (!written) SayCacheNotWritten(cacheDir, written);
  return fromRender(std::move(*audio), cacheFile, key, static_cast<bool>(written));
}
}  // namespace

Result<PcmAudio> LoadOrRenderSong(const fs::path& midiPath, const fs::path& cacheDir, const ProgressFn& progress,
                                  const RenderOptions& options, SongLoadInfo* info) {
  return LoadThroughCache<PcmAudio>(
      midiPath, cacheDir, progress, options, info,
      [](const fs::path& file, const std::string& key) { return ReadSongCache(file, key); },
      [](PcmAudio audio, const fs::path&, const std::string&, bool) -> Result<PcmAudio> { return audio; });
}

Result<std::shared_ptr<AudioClip>> LoadSongClip(const fs::path& midiPath, const fs::path& cacheDir, const std::string& clipName,
                                                const ProgressFn& progress, const RenderOptions& options, SongLoadInfo* info) {
  using Clip = std::shared_ptr<AudioClip>;
  return LoadThroughCache<Clip>(
      midiPath, cacheDir, progress, options, info,
      [&](const fs::path& file, const std::string& key) { return OpenSongCache(file, key, clipName); },
      [&](PcmAudio audio, const fs::path& file, const std::string& key, bool written) -> Result<Clip> {
        // Streamed from the file just written; kept in memory when it could not be written or read back.
        if (written) {
          auto streamed = OpenSongCache(file, key, clipName);
          if (streamed) return streamed;
          Log::Warning(streamed.message() + "; the song is kept in memory");
        }
        return AudioClip::FromSamples(clipName, audio.sampleRate, audio.channels, std::move(audio.samples));
      });
}

Status PrepareSongCache(const fs::path& midiPath, const fs::path& cacheDir, const ProgressFn& progress,
                        const RenderOptions& options, SongLoadInfo* info) {
  return LoadThroughCache<void>(
      midiPath, cacheDir, progress, options, info,
      [](const fs::path& file, const std::string& key) { return VerifySongCache(file, key); },
      [&](PcmAudio, const fs::path& file, const std::string&, bool written) -> Status {
        if (!written) return MakeError("the song cache cannot be written (" + file.parent_path().string() + ")");
        return {};
      });
}

}  // namespace glyph

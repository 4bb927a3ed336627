// song_cache.cpp: the cache file's layout, its checks, and load-or-render.
#include "game/song/song_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/audio_stream.h"
#include "engine/digest.h"
#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/quoted_bytes.h"
#include "game/song/render_flights.h"

namespace glyph {
namespace fs = std::filesystem;

namespace {
constexpr char kMagic[8] = {'G', 'L', 'Y', 'P', 'H', 'P', 'C', 'M'};
// 2: a digest of each block of samples and the energy of each half second beside the header; 1
// held one checksum of the whole file, read whole to check it. Another version is rendered again.
constexpr uint32_t kVersion = 2;
constexpr uint32_t kBlockFrames = 16384;  // a streamed block: about 0.37 s at 44.1 kHz
// magic, version, sample rate, channels, frames, key, block frames, energy frames, digest.
constexpr size_t kHeaderSize = 8 + 4 + 4 + 4 + 8 + 8 + 4 + 4 + 8;
constexpr size_t kDigestAt = kHeaderSize - 8;

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  // Hashes the value's bytes as they lie in memory, so the type's width counts: callers cast to
  // fixed-width types first.
  template <class T>
  void Value(const T& v) { Add(&v, sizeof v); }
  // The length goes in first so that neighbouring texts cannot run together: "ab" then "c" hashes
  // differently from "a" then "bc".
  void Text(const std::string& s) {
    Value(uint64_t(s.size()));
    Add(s.data(), s.size());
  }
};

uint64_t KeyNumber(const std::string& key) { return std::strtoull(key.c_str(), nullptr, 16); }

// Writes the low byte first whatever the machine's byte order: a uint32_t 1 becomes 01 00 00 00.
// Get reverses it, and its last cast restores the sign: bytes FF FF read as int16_t give -1.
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
  if (options.tempoPercent != 100) f.Value(int64_t(options.tempoPercent));  // every other song keeps its key
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(f.h));
  return hex;
}

fs::path SongCachePath(const fs::path& cacheDir, const std::string& key) { return cacheDir / ("song-" + key + ".pcm"); }

fs::path DefaultSongCacheDir() { return Folders::PersistentDataPath() / "cache"; }

namespace {
// What the header says, and what follows from it.
struct CacheLayout {
  int sampleRate = 0, channels = 0;
  uint64_t frames = 0;
  uint32_t blockFrames = 0, energyFrames = 0;
  uint64_t digest = 0;
  uint64_t blocks() const { return blockFrames ? (frames + blockFrames - 1) / blockFrames : 0; }
  uint64_t energies() const { return energyFrames ? frames / energyFrames : 0; }
  uint64_t tablesSize() const { return (blocks() + energies()) * 8; }
  uint64_t samplesAt() const { return kHeaderSize + tablesSize(); }
  uint64_t fileSize() const { return samplesAt() + frames * uint64_t(channels) * 2; }
};

// The half second the energy table sums, as the preview looks for the song's liveliest stretch.
uint32_t EnergyFrames(int sampleRate) { return uint32_t(std::max(1, sampleRate) / 2); }

std::string HeaderBytes(const std::string& key, const CacheLayout& layout) {
  std::string bytes;
  bytes.reserve(kHeaderSize);
  bytes.append(kMagic, 8);
  Put<uint32_t>(bytes, kVersion);
  Put<uint32_t>(bytes, uint32_t(layout.sampleRate));
  Put<uint32_t>(bytes, uint32_t(layout.channels));
  Put<uint64_t>(bytes, layout.frames);
  Put<uint64_t>(bytes, KeyNumber(key));
  Put<uint32_t>(bytes, layout.blockFrames);
  Put<uint32_t>(bytes, layout.energyFrames);
  Put<uint64_t>(bytes, layout.digest);
  return bytes;
}

Result<CacheLayout> CheckHeader(const uint8_t* b, uint64_t size, const std::string& key, const std::string& where) {
  if (size < 12 || std::memcmp(b, kMagic, 8) != 0) return MakeError(where + " is not a song cache");
  if (Get<uint32_t>(b + 8) != kVersion) return MakeError(where + " has an older format");
  if (size < kHeaderSize) return MakeError(where + " has the wrong size");
  CacheLayout layout;
  layout.sampleRate = int(Get<uint32_t>(b + 12));
  layout.channels = int(Get<uint32_t>(b + 16));
  layout.frames = Get<uint64_t>(b + 20);
  if (Get<uint64_t>(b + 28) != KeyNumber(key)) return MakeError(where + " belongs to another render");
  layout.blockFrames = Get<uint32_t>(b + 36);
  layout.energyFrames = Get<uint32_t>(b + 40);
  layout.digest = Get<uint64_t>(b + kDigestAt);
  if (layout.channels < 1 || layout.channels > 8 || layout.sampleRate <= 0 || layout.blockFrames == 0 ||
      layout.energyFrames != EnergyFrames(layout.sampleRate) || layout.frames > size / 2 ||
      size != layout.fileSize())
    return MakeError(where + " has the wrong size");
  return layout;
}

// Where a cache file's reader stands: its layout, and its tables when they were read.
struct OpenedCache {
  int fd = -1;
  CacheLayout layout;
  std::vector<uint64_t> digests;
  std::vector<double> energies;
  OpenedCache() = default;
  OpenedCache(OpenedCache&& o) noexcept
      : fd(std::exchange(o.fd, -1)), layout(o.layout), digests(std::move(o.digests)), energies(std::move(o.energies)) {}
  ~OpenedCache() {
    if (fd >= 0) ::close(fd);
  }
};

bool ReadAt(int fd, uint64_t at, void* data, size_t size) {
  auto* p = static_cast<uint8_t*>(data);
  for (size_t done = 0; done < size;) {
    const ssize_t n = ::pread(fd, p + done, size - done, off_t(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// The header and the file's size at once; with `tables`, the block digests and energies too,
// checked against the header's digest. A FIFO or a folder at the path is never waited for.
Result<OpenedCache> OpenCache(const fs::path& path, const std::string& key, bool tables) {
  const std::string where = "cache file " + path.string();
  auto fd = OpenRegularFile(path);
  if (!fd) return MakeError(where + ": " + fd.message());
  OpenedCache cache;
  cache.fd = *fd;
  struct stat st {};
  uint8_t header[kHeaderSize] = {};
  if (::fstat(cache.fd, &st) != 0) return MakeError(where + ": " + std::strerror(errno));
  const uint64_t size = uint64_t(st.st_size);
  if (!ReadAt(cache.fd, 0, header, size_t(std::min<uint64_t>(size, kHeaderSize))))
    return MakeError(where + " is not a song cache");
  auto layout = CheckHeader(header, size, key, where);
  if (!layout) return layout.error();
  cache.layout = *layout;
  if (!tables) return cache;
  std::vector<uint8_t> bytes(size_t(layout->tablesSize()));
  if (!ReadAt(cache.fd, kHeaderSize, bytes.data(), bytes.size())) return MakeError(where + " has the wrong size");
  Digest64 digest;
  digest.Add(header, kDigestAt);
  digest.Add(bytes.data(), bytes.size());
  if (digest.value() != layout->digest) return MakeError(where + " fails its checksum");
  cache.digests.resize(size_t(layout->blocks()));
  for (size_t i = 0; i < cache.digests.size(); ++i) cache.digests[i] = Get<uint64_t>(bytes.data() + i * 8);
  cache.energies.resize(size_t(layout->energies()));
  const uint8_t* e = bytes.data() + cache.digests.size() * 8;
  for (size_t i = 0; i < cache.energies.size(); ++i) std::memcpy(&cache.energies[i], e + i * 8, 8);
  return cache;
}

// The damaged block of a cache file is told where the player sees it, and the file goes, so the
// song's next load renders it again (the writer of the data folder's cache removes it).
void SayDamaged(const fs::path& path, int64_t block) {
  Log::Warning("cache file " + path.string() + " fails its checksum at block " + std::to_string(block) +
               "; the song is rendered again at its next load");
  std::error_code ec;
  if (DataFolderLock::MayTidy(path.parent_path().parent_path())) fs::remove(path, ec);
}

// The samples' stream, each block checked as a read first reaches it; `onDamaged` hears of a
// damaged block (none: the caller reads `intact()`).
Result<std::shared_ptr<PcmFileStream>> StreamOf(const fs::path& path, OpenedCache& cache,
                                                std::function<void(int64_t)> onDamaged = {}) {
  PcmBlockChecks checks;
  checks.blockFrames = cache.layout.blockFrames;
  checks.digests = std::move(cache.digests);
  checks.onDamaged = std::move(onDamaged);
  return PcmFileStream::Open(path, cache.layout.samplesAt(), cache.layout.channels, int64_t(cache.layout.frames),
                             std::move(checks));
}
}  // namespace

// The cache file as it is written: the samples go to a temporary beside it block by block, each
// block's digest and each half second's energy kept as they pass, and the header and tables are
// written last, before the temporary takes the cache file's name.
class SongCacheWriter {
 public:
  static Result<SongCacheWriter> Open(const fs::path& path) {
    auto file = AtomicFileWriter::Open(path);
    if (!file) return file.error();
    return SongCacheWriter(std::move(*file));
  }
  void Begin(int sampleRate, int channels, uint64_t frames) {
    layout_.sampleRate = sampleRate;
    layout_.channels = channels;
    layout_.frames = frames;
    layout_.blockFrames = kBlockFrames;
    layout_.energyFrames = EnergyFrames(sampleRate);
    digests_.reserve(size_t(layout_.blocks()));
    energies_.reserve(size_t(layout_.energies()));
  }
  const CacheLayout& layout() const { return layout_; }
  AtomicFileWriter& file() { return file_; }

  // The next whole frames' samples, kept to 16-bit steps.
  Status Add(const int16_t* samples, size_t count) {
    const size_t ch = size_t(layout_.channels);
    bytes_.resize(count * 2);
    for (size_t i = 0; i < count; ++i) {
      bytes_[2 * i] = uint8_t(uint16_t(samples[i]));
      bytes_[2 * i + 1] = uint8_t(uint16_t(samples[i]) >> 8);
    }
    if (Status written = file_.WriteAt(layout_.samplesAt() + written_ * 2, bytes_.data(), bytes_.size()); !written)
      return written;
    for (size_t at = 0; at < count;) {
      // The block's digest and the half second's energy, each up to its end.
      const uint64_t sample = written_ + at;
      const uint64_t frame = sample / ch;
      const size_t toBlockEnd = size_t((layout_.blockFrames - frame % layout_.blockFrames) * ch - sample % ch);
      const size_t n = std::min(count - at, toBlockEnd);
      block_.Add(bytes_.data() + at * 2, n * 2);
      if (n == toBlockEnd) {
        digests_.push_back(block_.value());
        block_.Reset();
      }
      at += n;
    }
    for (size_t i = 0; i < count; ++i) {
      const float f = float(samples[i]) / 32767.0f;
      energy_ += double(f) * f;
      if (++energySamples_ == uint64_t(layout_.energyFrames) * ch) {
        energies_.push_back(energy_);
        energy_ = 0;
        energySamples_ = 0;
      }
    }
    written_ += count;
    return {};
  }

  Status Finish(const std::string& key) {
    if (written_ != layout_.frames * uint64_t(layout_.channels))
      return MakeError("the render's samples do not fill the cache file");
    if (written_ % (uint64_t(layout_.blockFrames) * uint64_t(layout_.channels)) != 0) digests_.push_back(block_.value());
    std::string tables;
    tables.reserve(size_t(layout_.tablesSize()));
    for (uint64_t d : digests_) Put<uint64_t>(tables, d);
    for (double e : energies_) {
      char raw[8];
      std::memcpy(raw, &e, 8);
      tables.append(raw, 8);
    }
    Digest64 digest;
    digest.Add(HeaderBytes(key, layout_).data(), kDigestAt);
    digest.Add(tables.data(), tables.size());
    layout_.digest = digest.value();
    const std::string header = HeaderBytes(key, layout_);
    if (Status h = file_.WriteAt(0, header.data(), header.size()); !h) return h;
    if (Status t = file_.WriteAt(kHeaderSize, tables.data(), tables.size()); !t) return t;
    if (Status cut = file_.Truncate(layout_.fileSize()); !cut) return cut;
    return file_.Commit();
  }

 private:
  explicit SongCacheWriter(AtomicFileWriter file) : file_(std::move(file)) {}
  AtomicFileWriter file_;
  CacheLayout layout_;
  std::vector<uint8_t> bytes_;
  std::vector<uint64_t> digests_;
  std::vector<double> energies_;
  Digest64 block_;
  double energy_ = 0;
  uint64_t energySamples_ = 0, written_ = 0;
};

Status WriteSongCache(const fs::path& path, const std::string& key, const PcmAudio& audio) {
  auto writer = SongCacheWriter::Open(path);
  if (!writer) return writer.error();
  writer->Begin(audio.sampleRate, audio.channels, audio.Frames());
  std::vector<int16_t> block;
  const size_t step = size_t(kBlockFrames) * size_t(std::max(1, audio.channels));
  const size_t whole = audio.Frames() * size_t(std::max(1, audio.channels));
  for (size_t at = 0; at < whole; at += step) {
    const size_t n = std::min(step, whole - at);
    block.resize(n);
    for (size_t i = 0; i < n; ++i) block[i] = QuantiseSample(audio.samples[at + i], 1.0f);
    if (Status added = writer->Add(block.data(), n); !added) return added;
  }
  return writer->Finish(key);
}

Result<PcmAudio> ReadSongCache(const fs::path& path, const std::string& key) {
  auto cache = OpenCache(path, key, true);
  if (!cache) return cache.error();
  PcmAudio audio;
  audio.sampleRate = cache->layout.sampleRate;
  audio.channels = cache->layout.channels;
  const int64_t frames = int64_t(cache->layout.frames);
  auto stream = StreamOf(path, *cache);
  if (!stream) return stream.error();
  audio.samples.resize(size_t(frames) * size_t(audio.channels));
  if ((*stream)->Read(0, frames, audio.samples.data()) != frames || !(*stream)->intact())
    return MakeError("cache file " + path.string() + " fails its checksum");
  return audio;
}

Status CheckSongCacheHeader(const fs::path& path, const std::string& key) {
  auto cache = OpenCache(path, key, false);
  if (!cache) return cache.error();
  return {};
}

Status VerifySongCache(const fs::path& path, const std::string& key) {
  auto cache = OpenCache(path, key, true);
  if (!cache) return cache.error();
  auto stream = StreamOf(path, *cache);
  if (!stream) return stream.error();
  // Every block read once, a block at a time, each checked against its digest.
  const int64_t frames = int64_t(cache->layout.frames);
  std::vector<float> block(size_t(kBlockFrames) * size_t(cache->layout.channels));
  for (int64_t at = 0; at < frames; at += kBlockFrames) {
    const int64_t n = std::min<int64_t>(kBlockFrames, frames - at);
    if ((*stream)->Read(at, n, block.data()) != n || !(*stream)->intact())
      return MakeError("cache file " + path.string() + " fails its checksum");
  }
  return {};
}

Result<std::shared_ptr<AudioClip>> OpenSongCache(const fs::path& path, const std::string& key, const std::string& clipName) {
  auto cache = OpenCache(path, key, true);
  if (!cache) return cache.error();
  const int rate = cache->layout.sampleRate;
  const int64_t frames = int64_t(cache->layout.frames);
  // Told once the clip is handed over; a damage in the first block is this open's error.
  auto handedOver = std::make_shared<std::atomic<bool>>(false);
  auto stream = StreamOf(path, *cache, [path, handedOver](int64_t block) {
    if (*handedOver) SayDamaged(path, block);
  });
  if (!stream) return stream.error();
  // The first block is checked before the song is handed over: a damage there is a render again
  // now, one later on is found when the read ahead reaches it, before it plays.
  std::vector<float> first(size_t(std::min<int64_t>(frames, kBlockFrames)) * size_t((*stream)->channels()));
  if (frames > 0 && ((*stream)->Read(0, std::min<int64_t>(frames, kBlockFrames), first.data()) <= 0 || !(*stream)->intact()))
    return MakeError("cache file " + path.string() + " fails its checksum");
  *handedOver = true;
  return AudioClip::FromStream(clipName, rate, std::move(*stream));
}

Result<SongCacheExcerpt> ReadSongCacheExcerpt(const fs::path& path, const std::string& key,
                                              const std::function<double(const SongCacheSummary&)>& pick,
                                              double seconds) {
  auto cache = OpenCache(path, key, true);
  if (!cache) return cache.error();
  SongCacheSummary summary;
  summary.sampleRate = cache->layout.sampleRate;
  summary.channels = cache->layout.channels;
  summary.frames = cache->layout.frames;
  summary.energyFrames = cache->layout.energyFrames;
  summary.energies = cache->energies;
  const double start = pick ? pick(summary) : 0.0;
  auto stream = StreamOf(path, *cache);
  if (!stream) return stream.error();
  SongCacheExcerpt out;
  out.startSeconds = start;
  out.audio.sampleRate = summary.sampleRate;
  out.audio.channels = summary.channels;
  const int64_t frames = int64_t(summary.frames);
  const int64_t from = std::min<int64_t>(frames, int64_t(start * summary.sampleRate));
  const int64_t count = std::min<int64_t>(frames - from, int64_t(seconds * summary.sampleRate));
  out.audio.samples.resize(size_t(count) * size_t(summary.channels));
  if (count > 0 && ((*stream)->Read(from, count, out.audio.samples.data()) != count || !(*stream)->intact()))
    return MakeError("cache file " + path.string() + " fails its checksum");
  return out;
}

std::vector<fs::path> BoundSongCache(const fs::path& cacheDir, uint64_t limit, const std::vector<fs::path>& removable) {
  std::error_code ec;
  uint64_t total = 0;
  for (fs::directory_iterator it(cacheDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind("song-", 0) == 0 && it->path().extension() == ".pcm" && it->is_regular_file(ec))
      total += it->file_size(ec);
  }
  std::vector<fs::path> removed;
  if (total <= limit) return removed;
  struct Candidate {
    fs::file_time_type played;
    fs::path file;
    uint64_t size;
  };
  std::vector<Candidate> candidates;
  for (const fs::path& file : removable) {
    std::error_code fileEc;
    if (!fs::is_regular_file(file, fileEc)) continue;
    const auto played = fs::last_write_time(file, fileEc);
    const uint64_t size = fs::file_size(file, fileEc);
    if (!fileEc) candidates.push_back({played, file, size});
  }
  std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.played < b.played; });
  for (const Candidate& c : candidates) {
    if (total <= limit) break;
    std::error_code removeEc;
    if (!fs::remove(c.file, removeEc)) continue;
    total -= std::min(total, c.size);
    removed.push_back(c.file);
  }
  return removed;
}

void MarkSongCachePlayed(const fs::path& cacheFile) {
  std::error_code ec;  // a cache that cannot be touched only forgets when it was played
  fs::last_write_time(cacheFile, fs::file_time_type::clock::now(), ec);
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
  // insert reports true only for a folder not yet in the set, so the message comes once per cache
  // folder. The mutex guards the set because loads may run on several threads.
  if (told.insert(cacheDir).second)
    Log::Error("The song cache cannot be written (" + written.message() + "): songs are rendered again at every start");
}
}  // namespace

namespace {
// A render written to its cache file as it is made: the synthesiser's blocks go to the file's
// temporary as they come (raw, before the scale to the peak limit, which the whole song decides),
// then one pass scales each block to 16-bit steps in place, with its digest, and the file takes its
// name. Memory: a block or two, whatever the song's length.
struct RenderToCacheResult {
  Status status;
  bool writeFailed = false;  // the render went well; the file could not be written
};

RenderToCacheResult RenderToCache(const std::vector<uint8_t>& midi, const fs::path& cacheFile, const std::string& key,
                                  const RenderOptions& options, const ProgressFn& progress) {
  auto writer = SongCacheWriter::Open(cacheFile);
  if (!writer) return {writer.error(), true};
  struct RawSink : RenderSink {
    SongCacheWriter& writer;
    uint64_t samples = 0;
    bool writeFailed = false;
    explicit RawSink(SongCacheWriter& w) : writer(w) {}
    Status Begin(int sampleRate, int channels, size_t frames) override {
      writer.Begin(sampleRate, channels, frames);
      return {};
    }
    Status Block(const float* block, size_t frames) override {
      const size_t n = frames * size_t(writer.layout().channels);
      Status written = writer.file().WriteAt(writer.layout().samplesAt() + samples * 4, block, n * 4);
      if (!written) writeFailed = true;
      samples += n;
      return written;
    }
  } sink(*writer);
  auto peak = RenderSongInto(midi, sink, options, progress);
  if (!peak) return {peak.error(), sink.writeFailed};
  const float scale = RenderScale(*peak, options.peakLimit);
  const size_t step = size_t(kBlockFrames) * size_t(writer->layout().channels);
  std::vector<float> raw(step);
  std::vector<int16_t> quantised(step);
  // Each 16-bit block lands at half its raw block's offset: never past what is still to be read.
  for (uint64_t at = 0; at < sink.samples; at += step) {
    const size_t n = size_t(std::min<uint64_t>(step, sink.samples - at));
    if (Status read = writer->file().ReadAt(writer->layout().samplesAt() + at * 4, raw.data(), n * 4); !read)
      return {read, true};
    for (size_t i = 0; i < n; ++i) quantised[i] = QuantiseSample(raw[i], scale);
    if (Status added = writer->Add(quantised.data(), n); !added) return {added, true};
  }
  if (Status finished = writer->Finish(key); !finished) return {finished, true};
  return {};
}

// The one path of a song's load: the cache when it holds this song (read by `fromCache`), else a
// render written to the cache as it is made, handed to `fromRender` with whether the file was
// written (else `inMemory` renders the song into memory: a cache that cannot be written).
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
      Log::Warning(cached.message() + "; rendering " + QuoteText(midiPath.filename().string()) + " again");
      return std::nullopt;
    }
    if (info) info->fromCache = true;
    if (progress) progress(1.0);
    return cached;
  };
  if (auto cached = tryCache()) return std::move(*cached);
  // One render of this song at a time: after another one ended, its file is looked at first.
  auto ticket = RenderFlights::Get().Claim(cacheFile, options.background, progress, options.cancelled);
  if (!ticket) return MakeError(QuoteText(midiPath.string()) + ": the render was cancelled");
  if (ticket->waited()) {
    if (auto cached = tryCache()) return std::move(*cached);
  }
  RenderOptions run = options;
  run.cancelled = [&options, &ticket] {
    ticket->StepAside(options.cancelled);
    return options.cancelled && options.cancelled();
  };
  const ProgressFn report = [&](double fraction) {
    ticket->Report(fraction);
    if (progress) progress(fraction);
  };
  TidyCache(cacheDir, cacheFile);
  RenderToCacheResult streamed = RenderToCache(*midi, cacheFile, key, run, report);
  if (!streamed.status && !streamed.writeFailed) return MakeError(QuoteText(midiPath.string()) + ": " + streamed.status.message());
  if (!streamed.status) SayCacheNotWritten(cacheDir, streamed.status);
  const auto inMemory = [&]() -> Result<PcmAudio> {
    auto audio = RenderSong(*midi, run, report);
    if (!audio) return MakeError(QuoteText(midiPath.string()) + ": " + audio.message());
    return audio;
  };
  return fromRender(cacheFile, key, static_cast<bool>(streamed.status), inMemory);
}
}  // namespace

Result<PcmAudio> LoadOrRenderSong(const fs::path& midiPath, const fs::path& cacheDir, const ProgressFn& progress,
                                  const RenderOptions& options, SongLoadInfo* info) {
  return LoadThroughCache<PcmAudio>(
      midiPath, cacheDir, progress, options, info,
      [](const fs::path& file, const std::string& key) { return ReadSongCache(file, key); },
      [](const fs::path& file, const std::string& key, bool written, const auto& inMemory) -> Result<PcmAudio> {
        if (written) {
          auto read = ReadSongCache(file, key);
          if (read) return read;
          Log::Warning(read.message() + "; the song is rendered into memory");
        }
        return inMemory();
      });
}

Result<std::shared_ptr<AudioClip>> LoadSongClip(const fs::path& midiPath, const fs::path& cacheDir, const std::string& clipName,
                                                const ProgressFn& progress, const RenderOptions& options, SongLoadInfo* info) {
  using Clip = std::shared_ptr<AudioClip>;
  return LoadThroughCache<Clip>(
      midiPath, cacheDir, progress, options, info,
      [&](const fs::path& file, const std::string& key) { return OpenSongCache(file, key, clipName); },
      [&](const fs::path& file, const std::string& key, bool written, const auto& inMemory) -> Result<Clip> {
        // Streamed from the file just written; kept in memory when it could not be written or read back.
        if (written) {
          auto streamed = OpenSongCache(file, key, clipName);
          if (streamed) return streamed;
          Log::Warning(streamed.message() + "; the song is kept in memory");
        }
        auto audio = inMemory();
        if (!audio) return audio.error();
        return AudioClip::FromSamples(clipName, audio->sampleRate, audio->channels, std::move(audio->samples));
      });
}

Status PrepareSongCache(const fs::path& midiPath, const fs::path& cacheDir, const ProgressFn& progress,
                        const RenderOptions& options, SongLoadInfo* info) {
  // A cache file whose header and size check out is taken as it is: its blocks are checked as the
  // song plays, so a start never reads every song's music whole.
  return LoadThroughCache<void>(
      midiPath, cacheDir, progress, options, info,
      [](const fs::path& file, const std::string& key) { return CheckSongCacheHeader(file, key); },
      [&](const fs::path& file, const std::string&, bool written, const auto&) -> Status {
        if (!written) return MakeError("the song cache cannot be written (" + file.parent_path().string() + ")");
        return {};
      });
}

}  // namespace glyph

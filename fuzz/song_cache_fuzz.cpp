// song_cache_fuzz: any bytes as a song's cache file; what the whole check takes, the header check and
// the read take too, and what reads has the samples its header promises. The key is taken from where
// the header keeps it, so inputs can get past the key check.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "game/song/song_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path file = [] {
    glyph::Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / ("glyphrun-cache-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    static const std::filesystem::path made = dir;
    std::atexit([] {  // the fuzzer ends through exit(): leave no folder behind
      std::error_code ec;
      std::filesystem::remove_all(made, ec);
    });
    return dir / "song.pcm";
  }();
  { std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size)); }
  uint64_t number = 0;
  for (size_t i = 0; i < 8 && 28 + i < size; ++i) number |= uint64_t(data[28 + i]) << (8 * i);
  char key[17];
  std::snprintf(key, sizeof key, "%016llx", static_cast<unsigned long long>(number));
  const bool header = glyph::CheckSongCacheHeader(file, key).ok();
  const bool verified = glyph::VerifySongCache(file, key).ok();
  auto audio = glyph::ReadSongCache(file, key);
  // What checks whole has a good header and reads; what reads holds the samples its header says.
  if (verified && (!header || !audio.ok())) std::abort();
  if (audio.ok() && (audio->channels < 1 || audio->samples.size() % size_t(audio->channels) != 0)) std::abort();
  return 0;
}

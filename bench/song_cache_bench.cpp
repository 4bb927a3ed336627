// song_cache_bench.cpp: what a song's music costs around its cache file, at one and four times a
// song's length (a generated song of 156 s, as long as the longest shipped one, and of 624 s):
// - the first render's peak memory, in a process of its own (forked for the render alone);
// - opening the cached song to its first audible block (the header, the size, the tables and the
//   first block checked);
// - the selection's preview of it (its fifteen seconds read and checked), against reading the
//   whole song and cutting the preview from it, as the preview did before.
// `vs_x1` is each figure at ×4 over the same benchmark's ×1 figure of this run.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/generated_song.h"
#include "engine/audio.h"
#include "engine/audio_stream.h"
#include "engine/files.h"
#include "engine/log.h"
#include "game/selection/song_preview.h"
#include "game/song/song_cache.h"

namespace glyph {
namespace {
namespace fs = std::filesystem;

constexpr int kBarsX1 = 39;  // 156 s at 120 BPM

fs::path Dir() {
  static const fs::path dir = [] {
    Log::SetQuiet(true);
    auto d = fs::temp_directory_path() / "glyphrun-bench-song-cache";
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

fs::path SongFile(int times) {
  const fs::path file = Dir() / ("song-x" + std::to_string(times) + ".mid");
  if (!fs::exists(file)) {
    const auto bytes = bench::PopSong(kBarsX1 * times);
    (void)WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return file;
}

fs::path CacheDir(int times) { return Dir() / ("cache-x" + std::to_string(times)); }

std::map<std::string, double> g_x1;  // each benchmark's ×1 figure in this run

void AgainstX1(benchmark::State& state, const std::string& name, double figure) {
  if (state.range(0) == 1) g_x1[name] = figure;
  if (g_x1.count(name) && g_x1[name] > 0) state.counters["vs_x1"] = figure / g_x1[name];
}

double ProcessMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024.0;
  return 0;
}

// The render into an empty cache in a child process: its peak resident memory (VmHWM) and what it
// held before the render began.
void BM_FirstRenderPeakMemory(benchmark::State& state) {
  const int times = int(state.range(0));
  const fs::path song = SongFile(times);
  double peak = 0, before = 0;
  for (auto _ : state) {
    fs::remove_all(CacheDir(times));
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipeFds[0]);
      const double start = ProcessMb("VmRSS:");
      const bool ok = PrepareSongCache(song, CacheDir(times)).ok();
      char line[64];
      const int n = std::snprintf(line, sizeof line, "%f %f\n", ok ? ProcessMb("VmHWM:") : -1.0, start);
      (void)!::write(pipeFds[1], line, size_t(n));
      ::_exit(ok ? 0 : 1);
    }
    ::close(pipeFds[1]);
    char line[64] = {};
    const ssize_t got = ::read(pipeFds[0], line, sizeof line - 1);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (got <= 0 || std::sscanf(line, "%lf %lf", &peak, &before) != 2 || peak <= 0) {
      state.SkipWithError("the render's process failed");
      return;
    }
  }
  state.counters["peak_mb"] = peak;
  state.counters["before_render_mb"] = before;
  AgainstX1(state, "render", peak);
}
BENCHMARK(BM_FirstRenderPeakMemory)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Seconds per iteration of `body` on the wall clock (what `vs_x1` compares); false stops.
template <class Body>
double Timed(benchmark::State& state, Body&& body) {
  double wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!body()) return 0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  return wall / std::max<double>(1, double(state.iterations()));
}

std::string KeyOf(const fs::path& song) {
  auto bytes = ReadFileBytes(song);
  return bytes ? SongCacheKey(*bytes, RenderOptions{}) : std::string();
}

// The cached song opened as a run opens it, up to its first block of samples read.
void BM_OpenCachedSong(benchmark::State& state) {
  const int times = int(state.range(0));
  const fs::path song = SongFile(times);
  if (!PrepareSongCache(song, CacheDir(times)).ok()) {
    state.SkipWithError("no cached song");
    return;
  }
  const std::string key = KeyOf(song);
  const fs::path file = SongCachePath(CacheDir(times), key);
  std::vector<float> block(16384 * 2);
  const double seconds = Timed(state, [&] {
    auto clip = OpenSongCache(file, key, "bench");
    if (!clip || (*clip)->stream->Read(0, 16384, block.data()) != 16384) {
      state.SkipWithError("cannot open the cached song");
      return false;
    }
    benchmark::DoNotOptimize(block.data());
    return true;
  });
  AgainstX1(state, "open", seconds);
}
BENCHMARK(BM_OpenCachedSong)->Arg(1)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The preview as the selection makes it now: its fifteen seconds read from the cache.
void BM_PreviewFromCache(benchmark::State& state) {
  const int times = int(state.range(0));
  const fs::path song = SongFile(times);
  if (!PrepareSongCache(song, CacheDir(times)).ok()) {
    state.SkipWithError("no cached song");
    return;
  }
  const double seconds = Timed(state, [&] {
    auto preview = ReadPreview(song, CacheDir(times));
    if (!preview) {
      state.SkipWithError(preview.message().c_str());
      return false;
    }
    benchmark::DoNotOptimize(preview->samples.data());
    return true;
  });
  AgainstX1(state, "preview", seconds);
}
BENCHMARK(BM_PreviewFromCache)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the whole song read (every block checked) and the preview cut from it.
void BM_PreviewFromWholeSongBaseline(benchmark::State& state) {
  const int times = int(state.range(0));
  const fs::path song = SongFile(times);
  const double seconds = Timed(state, [&] {
    auto whole = LoadOrRenderSong(song, CacheDir(times));
    if (!whole) {
      state.SkipWithError(whole.message().c_str());
      return false;
    }
    PcmAudio preview = CutPreview(*whole);
    benchmark::DoNotOptimize(preview.samples.data());
    return true;
  });
  AgainstX1(state, "whole", seconds);
}
BENCHMARK(BM_PreviewFromWholeSongBaseline)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glyph

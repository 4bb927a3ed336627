// own_song_bench.cpp: a player drops a three-minute MIDI song into songs/: the time until its card
// is playable (read and charted, its level placed, its music rendered with FluidSynth into an
// empty song cache), as a ratio to the song's length (the aim: at most 0.1), against reading and
// charting alone in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/generated_song.h"
#include "engine/audio.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "game/selection/own_song_chart.h"
#include "game/selection/own_songs.h"

namespace glyph {
namespace {

constexpr double kBpm = 120;
constexpr int kBars = 90;  // three minutes at 120 BPM

const std::filesystem::path& SongFile() {
  static const std::filesystem::path file = [] {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "glyphrun-bench-own-song";
    std::filesystem::create_directories(dir);
    Folders::Configure("", dir.string(), "");
    auto path = dir / "three-minutes.mid";
    const auto bytes = bench::PopSong(kBars);
    (void)WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return path;
  }();
  return file;
}

double SongSeconds() { return kBars * 4 * 60.0 / kBpm; }

void BM_DroppedSongToPlayableCard(benchmark::State& state) {
  const auto& file = SongFile();
  const auto cache = file.parent_path() / "cache";
  double wall = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Nothing of the last iteration is left: its cache file, its song, and its registered clip,
    // which would let Prepare skip the render.
    std::filesystem::remove_all(cache);
    for (const OwnSong& song : OwnSongLibrary::Get().Songs())
      if (const SongEntry* entry = OwnSongLibrary::Get().Entry(song.key)) AudioClip::Register(SongClipName(*entry), nullptr);
    OwnSongLibrary::Get().Clear();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    auto key = OwnSongLibrary::Get().Add(file);
    Status ready = key ? OwnSongLibrary::Get().Prepare(*key, cache) : Status(key.error());
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ready) state.SkipWithError(ready.message().c_str());
    std::error_code ec;
    if (!std::filesystem::exists(cache, ec)) state.SkipWithError("nothing was rendered");
  }
  state.counters["seconds_per_song_second"] = wall / std::max<double>(1, state.iterations()) / SongSeconds();
}
BENCHMARK(BM_DroppedSongToPlayableCard)->Unit(benchmark::kMillisecond)->Iterations(3);

// The baseline: reading and charting the same file, no music.
void BM_ChartOnly(benchmark::State& state) {
  auto bytes = ReadFileBytes(SongFile());
  double wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto chart = ChartOwnSong(*bytes, "three-minutes");
    benchmark::DoNotOptimize(chart);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["seconds_per_song_second"] = wall / std::max<double>(1, state.iterations()) / SongSeconds();
}
BENCHMARK(BM_ChartOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

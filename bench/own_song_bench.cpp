// own_song_bench.cpp: a player drops a three-minute MIDI song into songs/: the time until its card
// is playable (read and charted, its level placed, its music rendered with FluidSynth into an
// empty song cache), as a ratio to the song's length (the aim: at most 0.1), against reading and
// charting alone in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "game/song/midi_writer.h"
#include "game/selection/own_song_chart.h"
#include "game/selection/own_songs.h"

namespace glyph {
namespace {

constexpr double kBpm = 120;
constexpr int kBars = 90;  // three minutes at 120 BPM

// A plain pop song of our own: melody, chords, bass and drums, no chart track.
std::vector<uint8_t> ThreeMinuteSong() {
  MidiWriter midi(1, 480);
  midi.AddTrack().Name("Three Minutes").TempoBpm(0, kBpm).TimeSignature(0, 4, 4);
  auto& lead = midi.AddTrack().Name("Lead").Program(0, 0, 73);
  auto& chords = midi.AddTrack().Name("Chords").Program(0, 1, 0);
  auto& bass = midi.AddTrack().Name("Bass").Program(0, 2, 33);
  auto& drums = midi.AddTrack().Name("Drums");
  static const int kRoots[] = {60, 67, 69, 65};  // C G Am F
  static const int kTune[] = {0, 4, 7, 12, 11, 7, 4, 2};
  for (int bar = 0; bar < kBars; ++bar) {
    const uint32_t at = uint32_t(bar) * 1920;
    const int root = kRoots[bar % 4];
    const int third = root == 69 ? 3 : 4;
    for (int i = 0; i < 8; ++i) lead.Note(at + 240u * i, 220, 0, root + 12 + kTune[(i + bar) % 8] % 12, 96);
    for (int beat = 0; beat < 4; ++beat) {
      for (int n : {0, third, 7}) chords.Note(at + 480u * beat, 440, 1, root + n, 70);
      bass.Note(at + 480u * beat, 400, 2, root - 24, 100);
      drums.Note(at + 480u * beat, 60, 9, beat % 2 ? 38 : 36, 100);
      drums.Note(at + 480u * beat + 240, 60, 9, 42, 70);
    }
  }
  return midi.Write();
}

const std::filesystem::path& SongFile() {
  static const std::filesystem::path file = [] {
    Log::SetQuiet(true);
    auto dir = std::filesystem::temp_directory_path() / "glyphrun-bench-own-song";
    std::filesystem::create_directories(dir);
    Folders::Configure("", dir.string(), "");
    auto path = dir / "three-minutes.mid";
    const auto bytes = ThreeMinuteSong();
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
    std::filesystem::remove_all(cache);
    OwnSongLibrary::Get().Clear();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    auto key = OwnSongLibrary::Get().Add(file);
    Status ready = key ? OwnSongLibrary::Get().Prepare(*key, cache) : Status(key.error());
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!ready) state.SkipWithError(ready.message().c_str());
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

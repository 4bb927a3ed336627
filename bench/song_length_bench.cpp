// song_length_bench.cpp: how a run's cost grows with the song's length. The longest shipped song
// is played whole by the perfect bot (as `glyphrun simulate` does) at one, two and four times its
// length: its level repeated in time, one copy after the other, over its audio repeated as often.
// A frame should cost what is near the figure, so the microseconds per frame of the ×4 run are
// reported against the ×1 run of the same binary (`vs_x1`). The same runs' peak memory is measured
// in a process of their own (this binary started again for one run), as `glyphrun simulate` would
// use it: the 10-minute song against the 2.5-minute one.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "game/app/simulator.h"
#include "game/level/game_scenes.h"
#include "game/level/level_data.h"
#include "game/level/level_store.h"
#include "game/level/song_table.h"
#include "game/song/song_cache.h"
#include "bench/bench_songs.h"

namespace glyph {
namespace {

using bench::BenchData;
using bench::BenchSongCache;

const SongEntry* g_songOverride = nullptr;  // set in a process started for one run

const SongEntry& LongestSong() { return g_songOverride ? *g_songOverride : bench::LongestShippedSong(); }

// The shipped level, kept before a stretched copy replaces it in the store.
std::shared_ptr<const LevelData> g_level;

// The song's audio `times` over, as a cache file of its own (written once per run of the bench).
std::filesystem::path StretchedAudio(const SongEntry& song, int times, std::string& key) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016x", times);
  key = hex;
  const auto path = BenchData() / "stretched" / ("song-x" + std::to_string(times) + ".pcm");
  static std::map<int, bool> written;
  if (!written[times] && !g_songOverride) {  // a run's own process finds the file written
    auto audio = LoadOrRenderSong(Folders::StreamingAssetsPath() / song.midiFile, BenchSongCache());
    if (!audio) return {};
    PcmAudio longer;
    longer.sampleRate = audio->sampleRate;
    longer.channels = audio->channels;
    for (int k = 0; k < times; ++k) longer.samples.insert(longer.samples.end(), audio->samples.begin(), audio->samples.end());
    if (!WriteSongCache(path, key, longer)) return {};
    written[times] = true;
  }
  return path;
}

// Registers the level's entries `times` over, each copy a song's length after the last, and the
// song's audio as often (streamed from its file, as the game plays a song).
bool Stretch(const SongEntry& song, int times) {
  if (!g_level) g_level = Resources::Load<LevelData>(LevelResourceName(song.levelFile));
  auto shipped = AudioClip::Find(SongClipName(song));
  if (!g_level || !shipped) return false;
  const double period = shipped->length();
  LevelData level;
  for (int k = 0; k < times; ++k) {
    for (const ObstacleData& entry : g_level->Obstacles) {
      ObstacleData copy = entry;
      copy.note_data = std::make_shared<NoteData>(*entry.note_data);
      copy.note_data->timeAppear += static_cast<float>(period * k);
      level.Obstacles.push_back(std::move(copy));
    }
  }
  Resources::Register<LevelData>(LevelResourceName(song.levelFile), std::move(level));
  std::string key;
  const auto path = StretchedAudio(song, times, key);
  auto clip = path.empty() ? Result<std::shared_ptr<AudioClip>>(MakeError("no audio")) : OpenSongCache(path, key, SongClipName(song));
  if (!clip) return false;
  AudioClip::Register(SongClipName(song), std::move(*clip));
  return true;
}

SimulateOptions StretchedRun(int times, bool& stretched, std::shared_ptr<AudioClip>& shipped) {
  const SongEntry& song = LongestSong();
  SimulateOptions options;
  options.song = song.key;
  options.songCache = BenchSongCache();
  stretched = times == 1;
  options.beforeScene = [&song, times, &stretched, &shipped] {
    // Content registration brings back the shipped level each time; the clip stays as left.
    if (!shipped) shipped = AudioClip::Find(SongClipName(song));
    if (times > 1) stretched = Stretch(song, times);
  };
  return options;
}

std::map<int, double> g_usPerFrame;  // by length factor, for the ratio

void BM_SongLength(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  const SongEntry& song = LongestSong();
  bool stretched = false;
  std::shared_ptr<AudioClip> shipped;
  const SimulateOptions options = StretchedRun(times, stretched, shipped);
  double seconds = 0, songSeconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto sim = RunSimulation::Create(options);
    if (!sim || !stretched) {
      state.SkipWithError(sim ? "the song could not be stretched" : sim.message().c_str());
      return;
    }
    const int64_t before = (*sim)->world().clock().frameCount;
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    const bool done = (*sim)->RunToEnd();
    state.PauseTiming();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!done) {
      state.SkipWithError("the run did not end");
      return;
    }
    songSeconds += (*sim)->songSeconds();
    frames += (*sim)->world().clock().frameCount - before;
    sim->reset();
    AudioClip::Register(SongClipName(song), shipped);
    state.ResumeTiming();
  }
  const double us = frames > 0 ? seconds * 1e6 / static_cast<double>(frames) : 0;
  g_usPerFrame[times] = us;
  state.counters["us_per_frame"] = us;
  state.counters["song_seconds"] = songSeconds / static_cast<double>(state.iterations());
  state.counters["real_time_factor"] = seconds > 0 ? songSeconds / seconds : 0;
  if (g_usPerFrame.count(1) && g_usPerFrame[1] > 0) state.counters["vs_x1"] = us / g_usPerFrame[1];
}
BENCHMARK(BM_SongLength)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1);

std::filesystem::path PeakFile(int times) { return BenchData() / ("peak-x" + std::to_string(times) + ".txt"); }

// One whole run in this process (started by the benchmark below); 0 when it ran to the end. Its
// peak resident memory (the kernel's high-water mark of this process image) goes to PeakFile.
int RunOnce(const std::string& songKey, int times) {
  BenchData();
  g_songOverride = FindSongByKey(songKey);
  if (!g_songOverride) return 2;
  bool stretched = false;
  std::shared_ptr<AudioClip> shipped;
  const SimulateOptions options = StretchedRun(times, stretched, shipped);
  auto sim = RunSimulation::Create(options);
  if (!sim || !stretched) return 3;
  if (!(*sim)->RunToEnd()) return 4;
  sim->reset();
  std::ifstream status("/proc/self/status");
  std::ofstream peak(PeakFile(times));
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) peak << std::strtod(line.c_str() + 6, nullptr) / 1024.0 << "\n";  // kB to MB
  return peak ? 0 : 5;
}

std::string g_self;  // this binary

void BM_SimulatePeakMemory(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  const SongEntry& song = LongestSong();
  std::string key;
  if (times > 1 && StretchedAudio(song, times, key).empty()) {
    state.SkipWithError("the song's audio could not be stretched");
    return;
  }
  static std::map<int, double> peaks;
  double peak = 0;
  for (auto _ : state) {
    const std::string timesText = std::to_string(times);
    char* args[] = {g_self.data(), const_cast<char*>("--run-once"), const_cast<char*>(song.key.c_str()),
                    const_cast<char*>(timesText.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, g_self.c_str(), nullptr, nullptr, args, environ) != 0) {
      state.SkipWithError("cannot start the run's process");
      return;
    }
    int status = 0;
    waitpid(child, &status, 0);
    double measured = 0;
    std::ifstream(PeakFile(times)) >> measured;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || measured <= 0) {
      state.SkipWithError("the run's process failed");
      return;
    }
    peak = std::max(peak, measured);
  }
  peaks[times] = peak;
  state.counters["peak_mb"] = peak;
  if (peaks.count(1) && peaks[1] > 0) state.counters["vs_x1"] = peak / peaks[1];
}
BENCHMARK(BM_SimulatePeakMemory)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace glyph

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--run-once") return glyph::RunOnce(argv[2], std::atoi(argv[3]));
  glyph::g_self = "/proc/self/exe";
  if (char* self = realpath("/proc/self/exe", nullptr)) {
    glyph::g_self = self;
    std::free(self);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// selection_frame_bench.cpp: the selection screen's frame with fifty cards (the six songs and 44 of
// the player's own): one world step (the screen's and every card's work) plus building the frame's
// draw list, against the 16.7 ms of a frame at 60 a second ("budget_used"), and against the same for
// the screen with its six cards alone in the same run.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "engine/folders.h"
#include "engine/frame_hooks.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/app/app_setup.h"
#include "engine/background_queue.h"
#include "game/selection/own_songs.h"
#include "game/selection/selection_scene.h"
#include "game/song/midi_writer.h"
#include "game/song/song_cache.h"

namespace glyph {
namespace {

constexpr double kBudgetSeconds = 1.0 / 60;

std::vector<uint8_t> ShortSong(int n) {
  MidiWriter midi(1, 480);
  midi.AddTrack().Name("Song " + std::to_string(n)).TempoBpm(0, 100 + n);
  auto& lead = midi.AddTrack().Name("Lead").Program(0, 0, 0);
  for (int i = 0; i < 40; ++i) lead.Note(480u * i, 400, 0, 60 + (i * (n % 5 + 2)) % 12, 90);
  return midi.Write();
}

// A data folder with `own` songs of the player's, made once a run.
std::filesystem::path DataWith(int own) {
  Log::SetQuiet(true);
  auto dir = std::filesystem::temp_directory_path() / ("glyphrun-bench-selection-" + std::to_string(own));
  if (std::filesystem::exists(dir / "prefs.txt")) return dir;
  std::filesystem::create_directories(dir / "songs");
  std::ofstream(dir / "prefs.txt") << "tutorial_first_open=1\n";
  for (int i = 0; i < own; ++i) {
    const auto bytes = ShortSong(i);
    std::ofstream(dir / "songs" / ("song" + std::to_string(i) + ".mid"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  return dir;
}

void Frame(benchmark::State& state, int own) {
  Folders::Configure("", DataWith(own).string(), "");
  OwnSongLibrary::Get().Clear();
  RegisterGameContent();
  auto world = std::make_unique<World>();
  CreateAppObjects(*world);
  if (!world->scenes().LoadSceneNow(std::string(kSelectionScene))) {
    state.SkipWithError("no selection scene");
    return;
  }
  // The cards are measured, not the background queue: their music is rendered (once) beforehand.
  BackgroundQueue::Get().Drain();
  world->RunFrames(5);
  double wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world->Step();
    DrawList frame;
    frame.size = {1280, 720};
    BuildFrame(*world, frame);
    benchmark::DoNotOptimize(frame.commands.data());
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["budget_used"] = wall / std::max<double>(1, state.iterations()) / kBudgetSeconds;
  world.reset();
  OwnSongLibrary::Get().Clear();
}

void BM_SelectionFrameFiftyCards(benchmark::State& state) { Frame(state, 44); }
BENCHMARK(BM_SelectionFrameFiftyCards)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SelectionFrameSixCardsBaseline(benchmark::State& state) { Frame(state, 0); }
BENCHMARK(BM_SelectionFrameSixCardsBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();


// What a start of the selection screen costs with 0, 100 and 1,000 songs of the player's whose
// music is in the cache: the scene built, its first second of frames (60) and the background
// queue's work for the cards (each learns its song is ready from its cache file's header), in CPU
// time of every thread, against the empty library in the same run (`vs_empty`); and `glyphrun
// songs` over the same data folders, a process of its own each time (wall time, `vs_empty`).
std::filesystem::path CachedDataWith(int own) {
  const auto dir = DataWith(own);
  const auto cache = dir / "cache";
  if (std::filesystem::exists(cache / "done")) return dir;
  PcmAudio tone;  // the music itself is not read at a start: a short file holds the place
  tone.samples.assign(44100, 0.1f);
  for (int i = 0; i < own; ++i) {
    const auto bytes = ShortSong(i);
    const std::string key = SongCacheKey(bytes, RenderOptions{});
    (void)WriteSongCache(SongCachePath(cache, key), key, tone);
  }
  std::ofstream(cache / "done") << "1\n";
  return dir;
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::map<std::string, double> g_empty;  // the empty library's figure of each benchmark, this run

void ReportAgainstEmpty(benchmark::State& state, const std::string& name, double figure) {
  if (state.range(0) == 0) g_empty[name] = figure;
  if (g_empty.count(name) && g_empty[name] > 0) state.counters["vs_empty"] = figure / g_empty[name];
}

void BM_SelectionStart(benchmark::State& state) {
  const int own = int(state.range(0));
  Folders::Configure("", CachedDataWith(own).string(), "");
  double cpu = 0;
  for (auto _ : state) {
    OwnSongLibrary::Get().Clear();
    RegisterGameContent();
    const double start = ProcessCpuSeconds();
    auto world = std::make_unique<World>();
    CreateAppObjects(*world);
    if (!world->scenes().LoadSceneNow(std::string(kSelectionScene))) {
      state.SkipWithError("no selection scene");
      return;
    }
    world->RunFrames(60);
    BackgroundQueue::Get().Drain();
    cpu += ProcessCpuSeconds() - start;
    world.reset();
  }
  OwnSongLibrary::Get().Clear();
  const double perStart = cpu / std::max<double>(1, double(state.iterations()));
  state.counters["cpu_s"] = perStart;
  ReportAgainstEmpty(state, "start", perStart);
}
BENCHMARK(BM_SelectionStart)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SongsCommand(benchmark::State& state) {
  const auto dir = CachedDataWith(int(state.range(0)));
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const auto glyphrun = std::filesystem::path(std::string(self, n > 0 ? size_t(n) : 0)).parent_path() / "glyphrun";
  const std::string command = "'" + glyphrun.string() + "' songs --data-dir '" + dir.string() + "' >/dev/null 2>&1";
  double wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("glyphrun songs failed");
      return;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  ReportAgainstEmpty(state, "songs", wall / std::max<double>(1, double(state.iterations())));
}
BENCHMARK(BM_SongsCommand)->Arg(0)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace glyph

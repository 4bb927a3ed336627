// simulate_bench.cpp: the simulator and the desktop frame. A whole run of the longest shipped song
// in its real game scene, headless, in simulated song seconds per wall second, against the same
// number of frames of an empty world (the engine loop alone); and one frame of a run in progress
// (a full road, obstacles, HUD and panel) built and painted at 1280×720 by the software painter,
// against a 60 fps frame's 16.7 ms (`vs_budget`), painting an empty frame, and painting the same
// frame with SDL's own software renderer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "engine/backend.h"
#include "engine/backend/sdl/sdl_painter.h"
#include "engine/backend/sdl/software_painter.h"
#include "engine/folders.h"
#include "engine/frame_hooks.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/app/simulator.h"
#include "game/level/song_table.h"
#include "bench/bench_songs.h"

namespace glyph {
namespace {

using bench::BenchData;
using bench::BenchSongCache;

SimulateOptions Longest() {
  SimulateOptions o;
  o.songCache = BenchSongCache();
  o.song = bench::LongestShippedSong().key;
  return o;
}

int64_t g_frames = 9000;  // frames of the last whole run, for the baseline

void BM_SimulateLongestSong(benchmark::State& state) {
  static const SimulateOptions options = Longest();
  double songSeconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto sim = RunSimulation::Create(options);
    if (!sim) {
      state.SkipWithError(sim.message().c_str());
      return;
    }
    const int64_t before = (*sim)->world().clock().frameCount;
    state.ResumeTiming();
    if (!(*sim)->RunToEnd()) {
      state.SkipWithError("the run did not end");
      return;
    }
    state.PauseTiming();
    songSeconds += (*sim)->songSeconds();
    frames = (*sim)->world().clock().frameCount - before;
    sim->reset();
    state.ResumeTiming();
  }
  g_frames = frames;
  state.counters["song_seconds_per_wall_second"] = benchmark::Counter(songSeconds, benchmark::Counter::kIsRate);
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_SimulateLongestSong)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Baseline: as many headless frames of an empty world (input, the clock, the audio device's pulls).
void BM_EmptyWorldSameFramesBaseline(benchmark::State& state) {
  BenchData();
  double simulated = 0;
  for (auto _ : state) {
    World world(MakeHeadlessBackend());
    world.RunFrames(static_cast<int>(g_frames));
    simulated += world.clock().unscaledTime;
  }
  state.counters["song_seconds_per_wall_second"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["frames"] = static_cast<double>(g_frames);
}
BENCHMARK(BM_EmptyWorldSameFramesBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// A run 20 s in: the road laid ahead, the near obstacles entered, a stroke on the panel.
std::unique_ptr<RunSimulation> RunInProgress() {
  SimulateOptions o;
  o.songCache = BenchSongCache();
  auto sim = RunSimulation::Create(o);
  if (!sim) return nullptr;
  while ((*sim)->runSeconds() < 20) (*sim)->Step();
  return std::move(*sim);
}

// A 60 fps frame: the software picture's budget. `vs_budget` is a frame's time over it (under 1
// holds the budget).
constexpr double kFrameBudgetSeconds = 1.0 / 60;

long MinorFaults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// Times each iteration's body on the wall clock for `vs_budget`, next to the benchmark's own time;
// `page_faults` counts the fresh memory pages a frame touches (the kernel's share of its cost).
template <class Body>
void AgainstTheBudget(benchmark::State& state, Body&& body) {
  double seconds = 0;
  const long faults = MinorFaults();
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    body();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["page_faults"] = benchmark::Counter(static_cast<double>(MinorFaults() - faults), benchmark::Counter::kAvgIterations);
  state.counters["vs_budget"] = benchmark::Counter(seconds / kFrameBudgetSeconds, benchmark::Counter::kAvgIterations);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The frame of a run in progress, built once as the window builds it. The run is returned to be
// kept while the frame is painted (the frame's pictures are its world's); none, with the benchmark
// skipped, when the run cannot be made.
std::unique_ptr<RunSimulation> BuildFrameOfRunInProgress(benchmark::State& state, DrawList& frame) {
  auto sim = RunInProgress();
  if (!sim) {
    state.SkipWithError("no run");
    return nullptr;
  }
  frame.size = {1280, 720};
  BuildFrame(sim->world(), frame);
  return sim;
}

void BM_DesktopFrameFullRoad(benchmark::State& state) {
  auto sim = RunInProgress();
  if (!sim) {
    state.SkipWithError("no run");
    return;
  }
  size_t vertices = 0;
  std::vector<uint8_t> pixels;  // as a window's picture: painted into the same memory every frame
  AgainstTheBudget(state, [&] {
    DrawList frame;
    frame.size = {1280, 720};
    BuildFrame(sim->world(), frame);
    int w = 0, h = 0;
    benchmark::DoNotOptimize(PaintToPixels(frame, pixels, w, h).ok());
    vertices = 0;
    for (const auto& c : frame.commands) vertices += c.vertices.size();
  });
  state.counters["vertices"] = static_cast<double>(vertices);
}
BENCHMARK(BM_DesktopFrameFullRoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same frame built once and painted again and again: the painter's share.
void BM_DesktopFramePaintOnly(benchmark::State& state) {
  DrawList frame;
  auto sim = BuildFrameOfRunInProgress(state, frame);
  if (!sim) return;
  std::vector<uint8_t> pixels;
  AgainstTheBudget(state, [&] {
    int w = 0, h = 0;
    benchmark::DoNotOptimize(PaintToPixels(frame, pixels, w, h).ok());
  });
}
BENCHMARK(BM_DesktopFramePaintOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same built frame painted the way screenshots were painted before the raster of our own:
// SDL's software renderer over a surface, through the accelerated window's painter.
void BM_DesktopFramePaintSdlSoftwareBaseline(benchmark::State& state) {
  DrawList frame;
  auto sim = BuildFrameOfRunInProgress(state, frame);
  if (!sim) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    state.SkipWithError("no software renderer");
    if (surface) SDL_FreeSurface(surface);
    return;
  }
  {
    SdlPainter painter(renderer);
    std::vector<uint8_t> pixels(1280 * 720 * 4);
    AgainstTheBudget(state, [&] {
      painter.Paint(frame);
      benchmark::DoNotOptimize(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), 1280 * 4));
    });
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_DesktopFramePaintSdlSoftwareBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DesktopFrameBuildOnly(benchmark::State& state) {
  auto sim = RunInProgress();
  if (!sim) {
    state.SkipWithError("no run");
    return;
  }
  AgainstTheBudget(state, [&] {
    DrawList frame;
    frame.size = {1280, 720};
    BuildFrame(sim->world(), frame);
    benchmark::DoNotOptimize(frame.commands.data());
  });
}
BENCHMARK(BM_DesktopFrameBuildOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

// The digest a window takes of every frame to skip one that did not change, over the same frame:
// `vs_budget` is its share of the 60 fps frame's time the main thread has (the aim: at most 2 %).
void BM_DesktopFrameFingerprint(benchmark::State& state) {
  DrawList frame;
  auto sim = BuildFrameOfRunInProgress(state, frame);
  if (!sim) return;
  AgainstTheBudget(state, [&] { benchmark::DoNotOptimize(Fingerprint(frame)); });
}
BENCHMARK(BM_DesktopFrameFingerprint)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: clearing and reading back an empty 1280×720 software frame.
void BM_DesktopFrameEmptyBaseline(benchmark::State& state) {
  DrawList frame;
  frame.size = {1280, 720};
  std::vector<uint8_t> pixels;
  AgainstTheBudget(state, [&] {
    int w = 0, h = 0;
    benchmark::DoNotOptimize(PaintToPixels(frame, pixels, w, h).ok());
  });
}
BENCHMARK(BM_DesktopFrameEmptyBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game-over screen, the way the window paints it with its own painter: the panel over the
// road, the obstacle last met still tumbling beside it (and two behind the panel). Each frame is
// stepped, built and painted: whole (`mode:0`), or in the parts that differ from the frame before
// (`mode:1`, what the window does), or not painted at all (`mode:2`, the step and the build);
// `reuse:1` lets sprites that did not change give what they drew the frame before (what the game
// does), `reuse:0` builds every renderer whole. `vs_whole` is a frame's time over the whole paint
// of a whole build, `vs_built` over the same mode built whole, in this run.
std::map<std::pair<int64_t, int64_t>, double> g_stillScreen;

void BM_StillScreenFrame(benchmark::State& state) {
  SimulateOptions o;
  o.songCache = BenchSongCache();
  o.song = "Level01";
  o.bot = BotKind::MissAll;
  o.revive = RevivePolicy::Never;
  auto created = RunSimulation::Create(o);
  if (!created) {
    state.SkipWithError("no run");
    return;
  }
  auto sim = std::move(*created);
  for (int i = 0; i < 60 * 120 && !sim->finished(); ++i) sim->Step();
  for (int i = 0; i < 120; ++i) sim->world().Step();  // the panel has come in
  const int64_t mode = state.range(0), reuse = state.range(1);
  SetDrawReuse(reuse != 0);
  SoftwarePainter painter;
  Raster raster;
  DrawList shown;
  const auto build = [&sim] {
    DrawList frame;
    frame.size = {1280, 720};
    BuildFrame(sim->world(), frame);
    return frame;
  };
  shown = build();
  painter.Paint(shown, raster);
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    sim->world().Step();
    DrawList frame = build();
    if (mode == 1) painter.PaintChanges(shown, frame, raster);
    else if (mode == 0) painter.Paint(frame, raster);
    shown = std::move(frame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  SetDrawReuse(true);
  const double perFrame = seconds / std::max<double>(1, double(state.iterations()));
  g_stillScreen[{mode, reuse}] = perFrame;
  state.counters["vs_budget"] = perFrame / kFrameBudgetSeconds;
  if (g_stillScreen.count({0, 0})) state.counters["vs_whole"] = perFrame / g_stillScreen[{0, 0}];
  if (g_stillScreen.count({mode, 0})) state.counters["vs_built"] = perFrame / g_stillScreen[{mode, 0}];
}
BENCHMARK(BM_StillScreenFrame)
    ->ArgNames({"mode", "reuse"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace glyph

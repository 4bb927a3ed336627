// level_placement_bench.cpp: placing a 5,000-entry level with the game's generator and catalogue,
// against creating as many bare objects, and as many obstacles straight from their templates.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "game/level/game_scenes.h"
#include "game/level/level_generator.h"
#include "game/obstacles/obstacle_catalogue.h"

namespace glyph {
namespace {

constexpr int kEntries = 5000;

// A level as the tool makes it: grouped by line, shapes of every kind, one entry in ten a coin.
LevelData BigLevel(int entries = kEntries) {
  LevelData level;
  for (int line = 0; line < 5; ++line) {
    for (int i = 0; i < entries / 5; ++i) {
      ObstacleData e;
      e.note_data->timeAppear = 0.5f * static_cast<float>(i * 5 + line);
      e.note_data->stringIndex = line;
      e.Obstacle = i % 10 == 9 ? SHAPE::COIN : kDrawableShapes[static_cast<size_t>(i + line) % kDrawableShapes.size()];
      level.Obstacles.push_back(e);
    }
  }
  return level;
}

// Clear and place the whole level, as GenerateFilteredLevel does at the scene's start.
void BM_PlaceLevel(benchmark::State& state) {
  Log::SetQuiet(true);
  World world;
  GameObject* holder = world.CreateObject("Level");
  LevelGenerator* generator = AddLevelGenerator(world, holder, world.CreateObject("World"));
  generator->Level = BigLevel();
  for (int line = 0; line < 5; ++line) generator->SetLine(line, true);
  generator->obstacleColors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  generator->LevelFilterMode = static_cast<FILTER_MODE>(state.range(0));
  for (auto _ : state) {
    generator->GenerateFilteredLevel();
    benchmark::DoNotOptimize(generator->SpawnedItems.size());
    world.Step();  // the end of the frame sweeps what the clear destroyed
  }
  state.counters["placed"] = static_cast<double>(generator->SpawnedItems.size());
  state.counters["entries_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kEntries, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlaceLevel)->Arg(0)->Arg(3)->ArgName("filter")->Unit(benchmark::kMillisecond);

// The cost of one entry at 100 and at 40,000 entries: placing grows with the level, not faster
// (adding a collider or a renderer is constant time). `vs_100` is against the 100-entry figure.
void BM_PlacePerEntry(benchmark::State& state) {
  Log::SetQuiet(true);
  const int entries = static_cast<int>(state.range(0));
  World world;
  GameObject* holder = world.CreateObject("Level");
  LevelGenerator* generator = AddLevelGenerator(world, holder, world.CreateObject("World"));
  generator->Level = BigLevel(entries);
  for (int line = 0; line < 5; ++line) generator->SetLine(line, true);
  generator->obstacleColors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
  // The generator's own Start places the level in the first frame: that frame goes before the
  // timing, so every timed pass is one clear, one placement and one frame.
  world.Step();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    generator->GenerateFilteredLevel();
    benchmark::DoNotOptimize(generator->SpawnedItems.size());
    world.Step();  // the colliders and renderers are enabled, and what the clear destroyed goes
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  static double at100 = 0;
  const double us = seconds * 1e6 / (static_cast<double>(state.iterations()) * entries);
  if (entries == 100) at100 = us;
  state.counters["us_per_entry"] = us;
  if (at100 > 0) state.counters["vs_100"] = us / at100;
}
BENCHMARK(BM_PlacePerEntry)->Arg(100)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: as many bare objects made and destroyed.
void BM_BareObjectsBaseline(benchmark::State& state) {
  World world;
  std::vector<GameObject*> made;
  made.reserve(kEntries);
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i) made.push_back(world.CreateObject("o"));
    for (GameObject* o : made) world.DestroyImmediate(o);
    made.clear();
    world.Step();
  }
  state.counters["entries_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kEntries, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareObjectsBaseline)->Unit(benchmark::kMillisecond);

// Baseline: the same obstacles made straight from their templates, without the generator's rules.
void BM_TemplatesOnlyBaseline(benchmark::State& state) {
  World world;
  const auto catalogue = ObstaclesTemplates();
  std::vector<GameObject*> made;
  made.reserve(kEntries);
  for (auto _ : state) {
    for (int i = 0; i < kEntries; ++i)
      made.push_back(world.Instantiate(catalogue[static_cast<size_t>(i) % catalogue.size()].ObstaclePrefab));
    for (GameObject* o : made) world.DestroyImmediate(o);
    made.clear();
    world.Step();
  }
  state.counters["entries_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kEntries, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TemplatesOnlyBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

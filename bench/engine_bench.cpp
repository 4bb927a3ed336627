// engine_bench.cpp: the frame loop with many objects, and level files written and read.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/log.h"
#include "engine/world.h"
#include "game/level/level_data.h"

namespace glyph {
namespace {

struct Spin : Component {
  float angle = 0;
  void Update() override { angle += Time::deltaTime(); }
};

// Headless frames per second with N active objects each carrying a trivial component.
void BM_HeadlessFrame(benchmark::State& state) {
  World world;
  for (int i = 0; i < state.range(0); ++i) world.CreateObject("o")->AddComponent<Spin>();
  world.Step();
  for (auto _ : state) world.Step();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The baseline for the loop above: the same virtual calls in a plain vector, no engine.
void BM_PlainLoopBaseline(benchmark::State& state) {
  std::vector<std::unique_ptr<Component>> items;
  for (int i = 0; i < state.range(0); ++i) items.push_back(std::make_unique<Spin>());
  for (auto _ : state) {
    for (auto& c : items) c->Update();
    benchmark::ClobberMemory();
  }
}
// Update reads Time::deltaTime from the current world, so the baseline needs one too.
void BM_PlainLoopBaselineWithWorld(benchmark::State& state) {
  World world;
  BM_PlainLoopBaseline(state);
}
BENCHMARK(BM_PlainLoopBaselineWithWorld)->Arg(10000)->Unit(benchmark::kMicrosecond);

LevelData MakeLevel(int entries) {
  LevelData level;
  for (int i = 0; i < entries; ++i) {
    ObstacleData e;
    e.note_data->timeAppear = i * 0.37f;
    e.note_data->nodeID = i;
    e.note_data->duration = 0.25f;
    e.note_data->stringIndex = i % 5;
    e.note_data->noteOrder = i;
    e.Obstacle = static_cast<SHAPE>(i % 19);
    e.skip = i % 3 == 0;
    level.Obstacles.push_back(e);
  }
  return level;
}

void BM_LevelFileWrite(benchmark::State& state) {
  LevelData level = MakeLevel(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = LevelToJson(level);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_LevelFileWrite)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_LevelFileRead(benchmark::State& state) {
  std::string text = LevelToJson(MakeLevel(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    auto level = LevelFromJson(text);
    benchmark::DoNotOptimize(level);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_LevelFileRead)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glyph

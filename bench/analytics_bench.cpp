// analytics_bench.cpp: what logging one event costs the main thread (the game's path: the first
// analytics back end, its name rule and parameter mapping, the hand-off to the store's worker)
// against a bare function call with the same arguments; and the store's insert rate against
// building the same rows' JSON without a disk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/folders.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/analytics/analytics_suite.h"
#include "game/analytics/google_service_checker.h"
#include "game/analytics/i_analytics.h"
#include "game/services/bootstrap.h"

namespace glyph {
namespace {

// The parameters of a "song_result" as the engagement catalogue builds them.
AnalyticsParameters ResultParameters() {
  return {{"song_id", std::string("Level01")}, {"song_name", std::string("Divevidav")}, {"type_song", std::string("PANEL")},
          {"level", std::string("EASY")},      {"unlock", std::string("UNLOCKED")},    {"progress", int32_t{100}},
          {"score", int32_t{72}},              {"playtime", int32_t{156}},             {"note_midi", int32_t{90}},
          {"playtime_midi", int32_t{159}},     {"currency", int32_t{15}},              {"type_currency", std::string("coins")}};
}

[[gnu::noinline]] void BareCall(const std::string& name, const AnalyticsParameters& params) {
  benchmark::DoNotOptimize(name.data());
  benchmark::DoNotOptimize(params.data());
}

void BM_BareCallBaseline(benchmark::State& state) {
  const std::string name = "song_result";
  const AnalyticsParameters params = ResultParameters();
  for (auto _ : state) BareCall(name, params);
}
BENCHMARK(BM_BareCallBaseline);

std::filesystem::path BenchFolder(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / (std::string("glyphrun-bench-") + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The whole game path through the container's first IAnalytics, with the store's worker writing
// behind it. The queue's bound keeps memory flat however long the run.
void BM_LogEventOnTheMainThread(benchmark::State& state) {
  Log::SetQuiet(true);
  const auto dir = BenchFolder("log");
  Folders::SetPersistentDataPath(dir);
  AnalyticsSettings settings;
  settings.storeMaxBytes = 256ll << 20;
  AnalyticsStorage::UseSettings(settings);
  {
    World world;
    world.CreateObject("Bootstrap")->AddComponent<Bootstrap>();
    world.Step();
    auto* checker = Bootstrap::GetService<GoogleServiceChecker>();
    while (checker && !checker->IsFinishedChecking()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    world.Step();
    world.Step();
    IAnalytics* analytics = Bootstrap::GetService<IAnalytics>();
    const std::string name = "song_result";
    const AnalyticsParameters params = ResultParameters();
    for (auto _ : state) analytics->LogEvent(name, params);
  }
  AnalyticsSuite::Reset();
  AnalyticsStorage::Close();
  std::filesystem::remove_all(dir);
}
// A fixed count, below the store's in-memory bound, so every event is really handed over.
BENCHMARK(BM_LogEventOnTheMainThread)->Iterations(50000);

StoredEvent ResultEvent(int64_t n) {
  StoredEvent e;
  e.timeMs = NowUnixMs();
  e.session = "0123456789abcdef";
  e.backend = kAnalyticsBackend;
  e.name = "song_result";
  e.params = {{"song_id", std::string("Level01")}, {"score", std::to_string(n)}, {"progress", int64_t{100}}, {"ratio", 0.5}};
  return e;
}

// Events appended and committed (durable commits, as the game writes them), per second.
void BM_StoreInsertRate(benchmark::State& state) {
  const auto dir = BenchFolder("store");
  EventStoreOptions options;
  options.path = dir / "analytics.sqlite";
  auto store = EventStore::Open(options);
  if (!store) {
    state.SkipWithError(store.message().c_str());
    return;
  }
  const int64_t batch = state.range(0);
  int64_t n = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < batch; ++i) (*store)->Append(ResultEvent(n++));
    (*store)->Flush();
  }
  state.SetItemsProcessed(n);
  state.counters["batches"] = static_cast<double>((*store)->Stats().batches);
  store->reset();
  std::filesystem::remove_all(dir);
}
// Wall time: the work is the worker's and the disk's, not the calling thread's.
BENCHMARK(BM_StoreInsertRate)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same events built and their parameters written as JSON, no store.
void BM_RowsWithoutStoreBaseline(benchmark::State& state) {
  int64_t n = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < state.range(0); ++i) benchmark::DoNotOptimize(ParamsJson(ResultEvent(n++).params));
  }
  state.SetItemsProcessed(n);
}
BENCHMARK(BM_RowsWithoutStoreBaseline)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glyph

// save_codec_bench: save + load of a 20-entry save in our codec, and the same in the standard binary
// serialiser (our interop program under Mono, timed inside its own process so start-up is not counted).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/progress/save_codec.h"

namespace {

using namespace glyph;

// The same save the interop program's benchmark builds.
SaveData TwentyEntries() {
  SaveData d;
  d.currency = 12345;
  d.audio_volume = 0.75f;
  for (int i = 0; i < 20; ++i) {
    LevelScores s;
    s.levelName = "Level_" + std::to_string(i);
    s.best_Combo = i * 3;
    s.best_score = i * 100;
    s.higest_Rank = static_cast<RANK>(i % 4 - 1);
    s.pattern_obstacle_unlocked = i % 2 == 0;
    d.LevelScores->push_back(s);
  }
  return d;
}

size_t OneSaveLoad(const SaveData& data) {
  std::vector<uint8_t> bytes = WriteSave(data);
  auto back = ReadSave(bytes);
  return back.ok() ? back->LevelScores->size() + bytes.size() : 0;
}

void BM_SaveCodec_SaveLoad20(benchmark::State& state) {
  const SaveData data = TwentyEntries();
  for (auto _ : state) benchmark::DoNotOptimize(OneSaveLoad(data));
}
BENCHMARK(BM_SaveCodec_SaveLoad20);

void BM_SaveCodec_Save20(benchmark::State& state) {
  const SaveData data = TwentyEntries();
  for (auto _ : state) benchmark::DoNotOptimize(WriteSave(data));
}
BENCHMARK(BM_SaveCodec_Save20);

void BM_SaveCodec_Load20(benchmark::State& state) {
  const std::vector<uint8_t> bytes = WriteSave(TwentyEntries());
  for (auto _ : state) benchmark::DoNotOptimize(ReadSave(bytes));
}
BENCHMARK(BM_SaveCodec_Load20);

std::filesystem::path InteropProgram() {
  if (const char* env = std::getenv("GLYPH_INTEROP_EXE")) return env;
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  self[n] = 0;
  return std::filesystem::path(self).parent_path().parent_path() / "interop" / "GlyphRunner.exe";
}

// The standard serialiser's time per save + load, measured by the interop program over `iterations`;
// negative when it cannot run.
double StandardSerialiserNs(int iterations) {
  const std::filesystem::path program = InteropProgram();
  if (program.empty() || !std::filesystem::exists(program)) return -1;
  std::string command = "mono '" + program.string() + "' bench " + std::to_string(iterations) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  double ns = -1;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) std::sscanf(line, "ns_per_iter %lf", &ns);
  ::pclose(pipe);
  return ns;
}

// Reported as manual time per save + load, with the ratio to our codec measured in the same run.
void BM_StandardSerialiser_SaveLoad20(benchmark::State& state) {
  const double theirs = StandardSerialiserNs(20000);
  if (theirs <= 0) {
    state.SkipWithError("the interop program (build/<preset>/interop/GlyphRunner.exe, built with the tests) or mono is missing");
    return;
  }
  const SaveData data = TwentyEntries();
  constexpr int kOurs = 20000;
  size_t sink = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kOurs; ++i) sink += OneSaveLoad(data);
  double ours = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kOurs;
  benchmark::DoNotOptimize(sink);
  for (auto _ : state) state.SetIterationTime(theirs * 1e-9);
  state.counters["standard_ns"] = theirs;
  state.counters["ours_ns"] = ours;
  state.counters["times_faster"] = theirs / ours;
}
BENCHMARK(BM_StandardSerialiser_SaveLoad20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

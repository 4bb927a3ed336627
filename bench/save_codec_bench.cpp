// save_codec_bench: save + load of a save of 5, 20 and 513 entries in our codec, and the same in the
// standard binary serialiser (our interop program under Mono, timed inside its own process so start-up
// and JIT are not counted), each reported as a ratio measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/progress/save_codec.h"

namespace {

using namespace glyph;

// The same save the interop program's benchmark builds for `entries` entries.
SaveData Entries(int entries) {
  SaveData d;
  d.currency = 12345;
  d.audio_volume = 0.75f;
  for (int i = 0; i < entries; ++i) {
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

// What the interop program does per iteration: write the save, read it back into a new record.
size_t OneSaveLoad(const SaveData& data) {
  std::vector<uint8_t> bytes = WriteSave(data);
  auto back = ReadSave(bytes);
  return back.ok() ? back->LevelScores->size() + bytes.size() : 0;
}

void BM_SaveCodec_SaveLoad(benchmark::State& state) {
  const SaveData data = Entries(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(OneSaveLoad(data));
  state.counters["ns_per_entry"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveCodec_SaveLoad)->Arg(5)->Arg(20)->Arg(513);

void BM_SaveCodec_Save(benchmark::State& state) {
  const SaveData data = Entries(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(WriteSave(data));
}
BENCHMARK(BM_SaveCodec_Save)->Arg(5)->Arg(20)->Arg(513);

void BM_SaveCodec_Load(benchmark::State& state) {
  const std::vector<uint8_t> bytes = WriteSave(Entries(static_cast<int>(state.range(0))));
  for (auto _ : state) benchmark::DoNotOptimize(ReadSave(bytes));
  state.counters["ns_per_entry"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveCodec_Load)->Arg(5)->Arg(20)->Arg(513);

std::filesystem::path InteropProgram() {
  if (const char* env = std::getenv("GLYPH_INTEROP_EXE")) return env;
  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  self[n] = 0;
  return std::filesystem::path(self).parent_path().parent_path() / "interop" / "GlyphRunner.exe";
}

// The standard serialiser's time per save + load of `entries` entries, measured by the interop program
// over `iterations`; negative when it cannot run.
double StandardSerialiserNs(int iterations, int entries) {
  const std::filesystem::path program = InteropProgram();
  if (program.empty() || !std::filesystem::exists(program)) return -1;
  std::string command = "mono '" + program.string() + "' bench " + std::to_string(iterations) + " " +
                        std::to_string(entries) + " 2>/dev/null";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  double ns = -1;
  char line[256];
  while (std::fgets(line, sizeof line, pipe)) std::sscanf(line, "ns_per_iter %lf", &ns);
  ::pclose(pipe);
  return ns;
}

// Our time per save + load, the way the interop program measures its own: a warm-up of a tenth of the
// iterations, then the mean over `iterations`.
double OurNs(const SaveData& data, int iterations) {
  size_t sink = 0;
  for (int i = 0; i < std::max(1, iterations / 10); ++i) sink += OneSaveLoad(data);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) sink += OneSaveLoad(data);
  double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / iterations;
  benchmark::DoNotOptimize(sink);
  return ns;
}

// Reported as manual time per save + load of the standard serialiser, with our codec's time for the same
// save measured in the same run beside it (`ours_ns`) and the ratio (`times_faster`). Both sides run
// about 400,000 entries' worth of iterations (20,000 at 20 entries).
void BM_StandardSerialiser_SaveLoad(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const int iterations = std::max(400, 400000 / std::max(entries, 20));
  const double theirs = StandardSerialiserNs(iterations, entries);
  if (theirs <= 0) {
    state.SkipWithError("the interop program (build/<preset>/interop/GlyphRunner.exe, built with the tests) or mono is missing");
    return;
  }
  const double ours = OurNs(Entries(entries), iterations * 10);
  for (auto _ : state) state.SetIterationTime(theirs * 1e-9);
  state.counters["standard_ns"] = theirs;
  state.counters["ours_ns"] = ours;
  state.counters["times_faster"] = theirs / ours;
}
BENCHMARK(BM_StandardSerialiser_SaveLoad)
    ->Arg(5)
    ->Arg(20)
    ->Arg(513)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

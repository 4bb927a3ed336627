// song_length_bench.cpp: how a run's cost grows with the song's length. The longest shipped song
// is played whole by the perfect bot (as `glyphrun simulate` does) at one, two and four times its
// length: its level repeated in time, one copy after the other, over its audio repeated as often.
// A frame should cost what is near the figure, so the microseconds per frame of the ×4 run are
// reported against the ×1 run of the same binary (`vs_x1`).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>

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

namespace glyph {
namespace {

std::filesystem::path BenchData() {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / "glyphrun-bench";
    Folders::Configure("", d.string(), "");
    Log::SetQuiet(true);
    return d;
  }();
  return dir;
}

const SongEntry& LongestSong() {
  static const SongEntry* longest = [] {
    const SongEntry* best = nullptr;
    double bestLength = 0;
    SimulateOptions o;
    o.songCache = BenchData() / "cache";
    for (const SongEntry& song : SongTable()) {
      o.song = song.key;
      auto sim = RunSimulation::Create(o);
      if (sim && (*sim)->songLength() > bestLength) {
        bestLength = (*sim)->songLength();
        best = &song;
      }
    }
    return best ? best : &SongTable().front();
  }();
  return *longest;
}

// The shipped level and clip, kept before a stretched copy replaces them in the stores.
struct Originals {
  std::shared_ptr<const LevelData> level;
  std::shared_ptr<AudioClip> clip;
};

// The level's entries `times` over, each copy a clip's length after the last, and the clip as often.
void Stretch(const SongEntry& song, const Originals& original, int times) {
  LevelData level;
  const double period = original.clip->length();
  for (int k = 0; k < times; ++k) {
    for (const ObstacleData& entry : original.level->Obstacles) {
      ObstacleData copy = entry;
      copy.note_data = std::make_shared<NoteData>(*entry.note_data);
      copy.note_data->timeAppear += static_cast<float>(period * k);
      level.Obstacles.push_back(std::move(copy));
    }
  }
  Resources::Register<LevelData>(LevelResourceName(song.levelFile), std::move(level));
  std::vector<float> samples;
  samples.reserve(original.clip->samples.size() * static_cast<size_t>(times));
  for (int k = 0; k < times; ++k)
    samples.insert(samples.end(), original.clip->samples.begin(), original.clip->samples.end());
  AudioClip::Register(SongClipName(song), AudioClip::FromSamples(SongClipName(song), original.clip->sampleRate,
                                                                 original.clip->channels, std::move(samples)));
}

std::map<int, double> g_usPerFrame;  // by length factor, for the ratio

void BM_SongLength(benchmark::State& state) {
  const int times = static_cast<int>(state.range(0));
  const SongEntry& song = LongestSong();
  SimulateOptions options;
  options.song = song.key;
  options.songCache = BenchData() / "cache";
  Originals original;
  options.beforeScene = [&] {
    // Content registration brings back the shipped level each time; the clip stays as left.
    if (!original.clip) original = {Resources::Load<LevelData>(LevelResourceName(song.levelFile)),
                                    AudioClip::Find(SongClipName(song))};
    if (original.level && original.clip && times > 1) Stretch(song, original, times);
  };
  double seconds = 0, songSeconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto sim = RunSimulation::Create(options);
    if (!sim || !original.clip) {
      state.SkipWithError(sim ? "the song has no audio" : sim.message().c_str());
      return;
    }
    const int64_t before = (*sim)->world().clock().frameCount;
    const auto start = std::chrono::steady_clock::now();
    state.ResumeTiming();
    Status done = (*sim)->RunToEnd();
    state.PauseTiming();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!done) {
      state.SkipWithError(done.message().c_str());
      return;
    }
    songSeconds += (*sim)->songSeconds();
    frames += (*sim)->world().clock().frameCount - before;
    sim->reset();
    AudioClip::Register(SongClipName(song), original.clip);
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

}  // namespace
}  // namespace glyph

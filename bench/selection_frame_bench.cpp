// selection_frame_bench.cpp: the selection screen's frame with fifty cards (the six songs and 44 of
// the player's own): one world step (the screen's and every card's work) plus building the frame's
// draw list, against the 16.7 ms of a frame at 60 a second ("budget_used"), and against the same for
// the screen with its six cards alone in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

}  // namespace
}  // namespace glyph

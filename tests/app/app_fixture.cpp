// app_fixture.cpp: the folders and runs of the app tests.
#include "tests/app/app_fixture.h"

#include <chrono>
#include <thread>

#include "engine/backend.h"
#include "engine/folders.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "game/app/app_setup.h"
#include "game/selection/song_choice.h"
#include "game/level/song_table.h"
#include "tests/support/analytics_layers.h"

namespace glyph::test {

void AppTest::SetUp() {
  Folders::SetDataPath(GLYPH_SOURCE_CONTENT_DIR);
  Folders::SetPersistentDataPath(data.path());
  // Comes after the data path is set, so the prefs are read for this test's own folder and not for
  // the one before it.
  PlayerPrefs::Reload();
  Input::Reset();
}

void AppTest::TearDown() {
  // The world goes first, while the folders still point at this test's data; the fixture's `data`
  // member outlives TearDown.
  world.reset();
  ResetAnalyticsLayers();  // the store and the layers' workers go before the data folder does
  Input::Reset();
  Folders::Configure("", "", "");
  PlayerPrefs::Reload();
}

SimulateOptions AppTest::Options(const std::string& song, LEVEL_OBSTACLES mode, BotKind bot,
                                 RevivePolicy revive) const {
  SimulateOptions o;
  o.song = song;
  o.mode = mode;
  o.bot = bot;
  o.revive = revive;
  o.songCache = GLYPH_TEST_SONG_CACHE;
  return o;
}

std::unique_ptr<RunSimulation> AppTest::Start(const std::string& song, LEVEL_OBSTACLES mode, BotKind bot,
                                              RevivePolicy revive) {
  auto sim = RunSimulation::Create(Options(song, mode, bot, revive));
  // A failed create fails the test but does not stop it: the caller gets null and must check
  // before stepping.
  EXPECT_TRUE(sim) << (sim ? "" : sim.message());
  return sim ? std::move(*sim) : nullptr;
}

SimulationReport AppTest::Run(const std::string& song, LEVEL_OBSTACLES mode, BotKind bot, RevivePolicy revive) {
  auto report = Simulate(Options(song, mode, bot, revive));
  EXPECT_TRUE(report) << (report ? "" : report.message());
  // On failure the caller gets a default report, so its later expectations still run.
  return report ? *report : SimulationReport{};
}

World& AppTest::OpenScene(const std::string& scene, LEVEL_OBSTACLES mode, Vec2 screen) {
  RegisterGameContent();
  HeadlessOptions headless;
  headless.screenSize = screen;
  // On a second call the new world is built before the old one is destroyed, and references from
  // the first call then dangle.
  world = std::make_unique<World>(MakeHeadlessBackend(headless));
  CreateAppObjects(*world);
  if (const SongEntry* song = FindSongByScene(scene)) {
    EXPECT_TRUE(LoadSongAudio(song->key, GLYPH_TEST_SONG_CACHE));
    // The choice is written before the scene loads, so it is in place when the scene's objects
    // start. A scene with no song skips this.
    WriteSongChoice(*song, mode);
  }
  EXPECT_TRUE(world->scenes().LoadSceneNow(scene));
  world->Step();
  return *world;
}

// Needs `world` set, unless `done` holds at once.
bool AppTest::StepUntilLoaded(const std::function<bool()>& done, double wallSeconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    // Checked only after `done` has failed, so a condition met by the last step still counts even
    // past the deadline.
    if (std::chrono::steady_clock::now() > end) return false;
    world->Step();
    // Gives the loading thread time to run; at 200 microseconds a frame, 120 seconds allow at most
    // about 600,000 steps.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

}  // namespace glyph::test

// --max-seconds counts the run's simulated time, not the frames a loading scene spends waiting
// for a song's music to render.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/folders.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "game/level/game_scenes.h"
#include "game/level/song_table.h"
#include "tests/app/app_fixture.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

using MaxSecondsTest = test::AppTest;

TEST_F(MaxSecondsTest, FramesWaitingForARenderDoNotCountAgainstTheLimit) {
  PlayerPrefs::SetInt("tutorial_first_open", 1);  // a later start: the selection screen picks the song
  SimulateOptions options = Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  options.fromStart = true;
  // With the music rendered beforehand: how long the whole start and run last.
  auto cached = RunSimulation::Create(options);
  ASSERT_TRUE(cached) << cached.message();
  ASSERT_TRUE((*cached)->RunToEnd());
  const double whole = (*cached)->world().clock().unscaledTime;
  cached->reset();

  // Again in a new data folder with no music: the loading scene renders it while frames pass.
  test::TempDir fresh;
  Folders::SetPersistentDataPath(fresh.path());
  PlayerPrefs::Reload();
  PlayerPrefs::SetInt("tutorial_first_open", 1);
  for (const SongEntry& song : SongTable()) AudioClip::Register(SongClipName(song), nullptr);
  options.songCache.clear();
  options.maxSeconds = whole + 2;
  auto rendering = RunSimulation::Create(options);
  ASSERT_TRUE(rendering) << rendering.message();
  EXPECT_TRUE((*rendering)->RunToEnd());
  const SimulationReport r = (*rendering)->Report();
  EXPECT_EQ(r.outcome, "cleared");
  EXPECT_GT((*rendering)->world().clock().unscaledTime, whole + 2);  // the render's frames did pass
}

}  // namespace
}  // namespace glyph

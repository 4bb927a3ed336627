// The whole app from the splash, headless, as `glyphrun simulate --from-start` runs it: a first
// start goes through the tutorial into the first song, which the bot clears, and the tutorial
// leaves no trace in the save; a later start picks its song on the selection scene.
#include <gtest/gtest.h>

#include <map>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "game/ads/network/house_ad_network.h"
#include "game/analytics/analytics_settings.h"
#include "game/analytics/analytics_suite.h"
#include "game/app/app_setup.h"
#include "game/level/song_table.h"
#include "game/progress/player_data.h"
#include "game/selection/song_choice.h"
#include "tests/analytics/store_reading.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class FromStartTest : public test::AppTest {};

TEST_F(FromStartTest, AFirstStartPlaysTheTutorialThenTheFirstSongAndALaterOneTheChosenSong) {
  SimulateOptions first = Options("Accord_Quennaro", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  first.fromStart = true;  // the song is ignored on a first start
  auto sim = RunSimulation::Create(first);
  ASSERT_TRUE(sim) << sim.message();
  ASSERT_TRUE((*sim)->RunToEnd());
  SimulationReport report = (*sim)->Report();
  EXPECT_EQ(report.scenes, (std::vector<std::string>{"Splash", "LoadingScene", "Tutorial", "LoadingScene", "Level1"}));
  EXPECT_EQ(report.song, "Level01");
  EXPECT_EQ(report.outcome, "cleared");
  EXPECT_EQ(report.rank, "PERFECT");
  EXPECT_NE(ReportJson(report).find(",\"scenes\":[\"Splash\",\"LoadingScene\",\"Tutorial\",\"LoadingScene\",\"Level1\"]}"),
            std::string::npos);
  // The tutorial's coins and run are nowhere in the progress: only the first song's.
  PlayerData* data = PlayerData::Instance;
  ASSERT_NE(data, nullptr);
  EXPECT_FALSE(data->IsLevelRegistered("Tutorial"));
  EXPECT_EQ(data->GetCurrency(), static_cast<float>(report.coins));
  EXPECT_EQ(PlayerPrefs::GetInt("tutorial_first_open"), 1);
  sim->reset();

  PlayerPrefs::Reload();  // a new start reads the prefs again
  SimulateOptions later = Options("Vidodi_Quennaro", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  later.fromStart = true;
  LogCapture log;
  auto second = Simulate(later);
  ASSERT_TRUE(second) << second.message();
  EXPECT_EQ(second->scenes, (std::vector<std::string>{"Splash", "LoadingScene", "LevelSelect", "LoadingScene", "Level2"}));
  EXPECT_EQ(second->song, "Vidodi_Quennaro");
  EXPECT_EQ(second->outcome, "cleared");
  // The interstitial asked for at the start says where and for which song: every parameter of
  // its events has a value (an empty one is an error line of the analytics back end).
  EXPECT_EQ(log.Count(LogLevel::Error, " is null"), 0);
}

// `glyphrun play --song KEY`: the kept objects start before any scene is active (the song's scene
// loads in the background), and the interstitial asked for then still names its screen.
TEST_F(FromStartTest, AStartStraightIntoASongSendsNoParameterWithoutAValue) {
  LogCapture log;
  RegisterGameContent();
  world = std::make_unique<World>();
  CreateAppObjects(*world);
  const SongEntry& song = *FindSongByKey("Level01");
  ASSERT_TRUE(LoadSongAudio(song.key, GLYPH_TEST_SONG_CACHE));
  WriteSongChoice(song, LEVEL_OBSTACLES::PANEL);
  world->scenes().LoadSceneAsync(song.scene);
  ASSERT_TRUE(StepUntilLoaded([&] { return world->scenes().GetActiveScene().name == song.scene; }));
  // The interstitial's answer comes a second of real time after its request.
  const double until = Time::unscaledTime() + 3;
  ASSERT_TRUE(StepUntilLoaded([&] { return HouseAdNetwork::IsInterstitialReady() && Time::unscaledTime() > until; }));
  EXPECT_EQ(log.Count(LogLevel::Error, " is null"), 0);
}

// A headless start waits for the analytics check as the splash of a window start does, so the
// selection screen's moments (the video's unlock, PLAY's click) are stored with the run's. (The bot
// plays before a card's preview is read, so no preview comes in this run.)
TEST_F(FromStartTest, TheSelectionScreensMomentsReachTheStore) {
  PlayerPrefs::SetInt("tutorial_first_open", 1);  // a later start: the song list comes first
  SimulateOptions later = Options("Kelvara_Dusk", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  later.fromStart = true;
  auto sim = RunSimulation::Create(later);
  ASSERT_TRUE(sim) << sim.message();
  ASSERT_TRUE((*sim)->RunToEnd());
  ASSERT_EQ((*sim)->Report().outcome, "cleared");
  ASSERT_NE(AnalyticsStorage::Current(), nullptr);
  AnalyticsStorage::Current()->Flush();
  std::map<std::string, int> stored;
  for (const test::EventRow& e : test::ReadEvents(AnalyticsStorePath()))
    if (e.params.find("\"Kelvara_Dusk\"") != std::string::npos) ++stored[e.name];
  for (const char* moment : {"song_unlock", "song_click", "song_start"})
    EXPECT_GE(stored[moment], 1) << moment;
}

TEST_F(FromStartTest, WithoutFromStartTheLineHasNoScenes) {
  SimulationReport report;
  report.song = "Level01";
  EXPECT_EQ(ReportJson(report).find("scenes"), std::string::npos);
}

}  // namespace
}  // namespace glyph

// Whole runs of every shipped song in both obstacle modes, in the real game scenes with a bot at
// the pointer: the perfect bot clears with all lives, drawing nothing ends after three hits, and
// taking every revive still reaches the goal; the save shows the bests.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "engine/log.h"
#include "engine/world.h"
#include "game/analytics/analytics_settings.h"
#include "game/analytics/analytics_suite.h"
#include "game/app/app_setup.h"
#include "game/app/run_dresser.h"
#include "engine/time.h"
#include "game/level/song_table.h"
#include "game/player/drawing_controller.h"
#include "game/player/player_controller.h"
#include "game/progress/player_data.h"
#include "game/run/game_controller.h"
#include "tests/analytics/store_reading.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

using SongMode = std::tuple<std::string, LEVEL_OBSTACLES>;

class EverySong : public test::AppTest, public ::testing::WithParamInterface<SongMode> {
 protected:
  const std::string& song() const { return std::get<0>(GetParam()); }
  LEVEL_OBSTACLES mode() const { return std::get<1>(GetParam()); }
};

TEST_P(EverySong, ThePerfectBotClearsItPerfectWithThreeLives) {
  const SimulationReport r = Run(song(), mode(), BotKind::Perfect);
  EXPECT_EQ(r.song, song());
  EXPECT_EQ(r.mode, ToString(mode()));
  EXPECT_EQ(r.outcome, "cleared");
  EXPECT_EQ(r.rank, "PERFECT");
  EXPECT_EQ(r.lives, GameConstants::StartingLives);
  EXPECT_EQ(r.obstacles_hit, 0);
  EXPECT_EQ(r.revives, 0);
  EXPECT_GT(r.obstacles_passed, 50);
  EXPECT_EQ(r.score, r.obstacles_passed);
  EXPECT_EQ(r.best_combo, r.obstacles_passed);
  EXPECT_GT(r.coins, 0);
  EXPECT_GT(r.song_seconds, 120);
}

TEST_P(EverySong, DrawingNothingEndsInGameOverAfterExactlyThreeHits) {
  const SimulationReport r = Run(song(), mode(), BotKind::MissAll, RevivePolicy::Never);
  EXPECT_EQ(r.outcome, "game_over");
  EXPECT_EQ(r.rank, "NONE");
  EXPECT_EQ(r.lives, 0);
  EXPECT_EQ(r.obstacles_hit, GameConstants::StartingLives);
  EXPECT_EQ(r.revives, 0);
  EXPECT_LT(r.song_seconds, 60);  // the song stops where the run ended
}

TEST_P(EverySong, TakingEveryReviveStillClearsItAsBad) {
  LogCapture log;
  const SimulationReport r = Run(song(), mode(), BotKind::MissAll, RevivePolicy::Always);
  // The revive's videos name the song and what they are for: no parameter without a value.
  EXPECT_EQ(log.Count(LogLevel::Error, " is null"), 0);
  EXPECT_EQ(r.outcome, "cleared");
  EXPECT_EQ(r.rank, "BAD");
  EXPECT_GT(r.lives, 0);
  EXPECT_GE(r.revives, 1);
  // Every game over took three hits; the hits of the last stretch left at least a life.
  EXPECT_GE(r.obstacles_hit, GameConstants::StartingLives * r.revives);
  EXPECT_LT(r.obstacles_hit, GameConstants::StartingLives * (r.revives + 1));
}

std::vector<SongMode> SongsAndModes() {
  std::vector<SongMode> out;
  for (const SongEntry& s : SongTable())
    for (LEVEL_OBSTACLES m : {LEVEL_OBSTACLES::PANEL, LEVEL_OBSTACLES::PATTERN}) out.emplace_back(s.key, m);
  return out;
}

INSTANTIATE_TEST_SUITE_P(Shipped, EverySong, ::testing::ValuesIn(SongsAndModes()),
                         [](const ::testing::TestParamInfo<SongMode>& info) {
                           return std::get<0>(info.param) + "_" + std::string(ToString(std::get<1>(info.param)));
                         });

class SimulatorTest : public test::AppTest {};

TEST_F(SimulatorTest, TheSaveItWritesShowsTheBests) {
  const SimulationReport r = Run("Vidodi_Quennaro", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  ASSERT_EQ(r.rank, "PERFECT");
  // A later start reads the save from the same folder.
  World world;
  AppObjects app = CreateAppObjects(world);
  ASSERT_NE(app.playerData, nullptr);
  PlayerData& data = *app.playerData;
  EXPECT_EQ(data.GetLevelBestRank("Vidodi_Quennaro"), RANK::PERFECT);
  EXPECT_EQ(data.GetLevelBestScore("Vidodi_Quennaro"), r.score);
  EXPECT_EQ(data.GetLevelBestComobo("Vidodi_Quennaro"), r.best_combo);
  EXPECT_TRUE(data.GetPatternObstacleUnlocked("Vidodi_Quennaro"));
  EXPECT_EQ(data.GetCurrency(), static_cast<float>(r.coins));
  EXPECT_EQ(data.GetLevelBestRank("Level01"), RANK::NONE);
  EXPECT_FALSE(data.GetPatternObstacleUnlocked("Level01"));
}

// Every revive of a real run reaches the analytics store, once.
TEST_F(SimulatorTest, EachReviveIsStoredAsOneSongRevive) {
  const SimulationReport r = Run("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll, RevivePolicy::Always);
  ASSERT_GE(r.revives, 2);
  ASSERT_NE(AnalyticsStorage::Current(), nullptr);
  AnalyticsStorage::Current()->Flush();
  int revives = 0, fails = 0;
  for (const test::EventRow& e : test::ReadEvents(AnalyticsStorePath())) {
    revives += e.name == "song_revive";
    fails += e.name == "song_fail";
  }
  EXPECT_EQ(revives, r.revives);
  EXPECT_EQ(fails, r.revives);  // each revive follows its game over
}

// A clear whose score and longest combo differ keeps each in its own best.
TEST_F(SimulatorTest, AClearSavesItsScoreAndItsLongestComboEachInItsOwnBest) {
  SimulateOptions o = Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Random, RevivePolicy::Always);
  o.seed = 3;
  auto r = Simulate(o);
  ASSERT_TRUE(r) << r.message();
  ASSERT_EQ(r->outcome, "cleared");
  ASSERT_GT(r->best_combo, 0);
  ASSERT_NE(r->score, r->best_combo);
  World world;
  PlayerData& data = *CreateAppObjects(world).playerData;
  EXPECT_EQ(data.GetLevelBestScore("Level01"), r->score);
  EXPECT_EQ(data.GetLevelBestComobo("Level01"), r->best_combo);
}

TEST_F(SimulatorTest, ALostRunSavesNoBests) {
  const SimulationReport r = Run("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll);
  ASSERT_EQ(r.outcome, "game_over");
  World world;
  PlayerData& data = *CreateAppObjects(world).playerData;
  EXPECT_EQ(data.GetLevelBestRank("Level01"), RANK::NONE);
  EXPECT_EQ(data.GetCurrency(), 0);
}

TEST_F(SimulatorTest, RunsRepeatExactlyAndTheRandomBotFollowsItsSeed) {
  auto line = [this](uint64_t seed) {
    SimulateOptions o = Options("Accord_Quennaro", LEVEL_OBSTACLES::PANEL, BotKind::Random, RevivePolicy::Always);
    o.seed = seed;
    auto r = Simulate(o);
    EXPECT_TRUE(r);
    SimulationReport report = r ? *r : SimulationReport{};
    report.wall_seconds = 0;
    return ReportJson(report);
  };
  const std::string first = line(7);
  EXPECT_EQ(line(7), first);
  EXPECT_NE(line(8), first);
}

TEST_F(SimulatorTest, ThePerfectBotDrawsDotByDotAndLiftsBeforeEachObstacle) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PATTERN, BotKind::Perfect);
  // Every frame's pointer: how many dots the panel holds, and when a shape was taken.
  int64_t lastChange = -1;
  std::vector<int64_t> changes;
  Subscription<SHAPE> onShape(DrawingController::OnShapeChanged, [&](SHAPE) { changes.push_back(Time::frameCount()); });
  size_t dotsBefore = 0;
  int passedBefore = 0;
  PlayerController* player = sim->parts().player;
  while (!sim->finished()) {
    sim->Step();
    const size_t dots = sim->parts().panel->values.size();
    EXPECT_LE(dots, dotsBefore + 1) << "more than one dot in a frame";
    dotsBefore = dots;
    if (player->contacts.passed != passedBefore) {
      passedBefore = player->contacts.passed;
      // The shape it passed in was taken at an earlier frame than the contact.
      if (!changes.empty()) {
        EXPECT_LT(changes.back(), Time::frameCount());
        lastChange = changes.back();
      }
    }
  }
  EXPECT_GT(changes.size(), 20u);
  EXPECT_GE(lastChange, 0);
  EXPECT_EQ(sim->Report().rank, "PERFECT");
}

TEST_F(SimulatorTest, AnUnknownSongIsAnError) {
  auto r = Simulate(Options("NoSuchSong", LEVEL_OBSTACLES::PANEL, BotKind::Perfect));
  ASSERT_FALSE(r);
  EXPECT_NE(r.message().find("unknown song 'NoSuchSong'"), std::string::npos);
}

TEST(ReportJsonTest, OneLineWithTheKeysInOrder) {
  SimulationReport r;
  r.song = "Level01";
  r.mode = "PANEL";
  r.outcome = "cleared";
  r.rank = "PERFECT";
  r.lives = 3;
  r.score = 72;
  r.best_combo = 72;
  r.coins = 15;
  r.obstacles_passed = 72;
  r.song_seconds = 156.015;
  r.wall_seconds = 0.25;
  r.rewarded_shown = 2;
  r.rewarded_rewarded = 1;
  EXPECT_EQ(ReportJson(r),
            "{\"song\":\"Level01\",\"mode\":\"PANEL\",\"outcome\":\"cleared\",\"rank\":\"PERFECT\",\"lives\":3,"
            "\"score\":72,\"best_combo\":72,\"coins\":15,\"revives\":0,\"obstacles_passed\":72,\"obstacles_hit\":0,"
            "\"song_seconds\":156.015,\"wall_seconds\":0.2500,"
            "\"ads\":{\"rewarded_shown\":2,\"rewarded_rewarded\":1,\"interstitials_shown\":0}}");
}

}  // namespace
}  // namespace glyph

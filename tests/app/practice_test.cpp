// Practice runs: the song at 75 % takes 4/3 of its time (50 %: twice), no life is lost however
// much is missed, nothing reaches the save, the analytics hear the practice, and a practice
// run's replay plays to the same line.
#include <gtest/gtest.h>

#include <regex>

#include "engine/files.h"
#include "engine/folders.h"
#include "game/analytics/analytics_settings.h"
#include "game/analytics/analytics_suite.h"
#include "game/app/replay_run.h"
#include "tests/analytics/store_reading.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class PracticeTest : public test::AppTest {
 protected:
  SimulateOptions Practice(int speed, BotKind bot = BotKind::Perfect) const {
    SimulateOptions o = Options("Level01", LEVEL_OBSTACLES::PANEL, bot);
    o.practice = PracticeSettings{0, speed};
    return o;
  }
};

TEST_F(PracticeTest, ASlowerPracticeTakesItsShareOfTheSongsTime) {
  const SimulationReport normal = Run("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  ASSERT_EQ(normal.outcome, "cleared");
  for (const auto& [speed, ratio] : {std::pair{75, 4.0 / 3}, std::pair{50, 2.0}}) {
    auto r = Simulate(Practice(speed));
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->outcome, "cleared") << speed;
    EXPECT_EQ(r->rank, "NONE");  // not graded
    EXPECT_EQ(r->obstacles_passed, normal.obstacles_passed);
    EXPECT_NEAR(r->song_seconds / normal.song_seconds, ratio, 0.002) << speed;
    EXPECT_EQ(r->practicePasses, 1);
    EXPECT_EQ(r->coins, 0);  // a practice pays no coins
    EXPECT_NE(ReportJson(*r).find(",\"practice\":{\"from\":0.000,\"speed\":" + std::to_string(speed) + ",\"passes\":1}"),
              std::string::npos)
        << ReportJson(*r);
  }
}

TEST_F(PracticeTest, MissesAreCountedAndNoLifeIsLost) {
  auto r = Simulate(Practice(90, BotKind::MissAll));
  ASSERT_TRUE(r) << r.message();
  EXPECT_EQ(r->outcome, "cleared");  // played to the end, three misses and more later
  EXPECT_EQ(r->lives, 3);
  EXPECT_GT(r->obstacles_hit, 3);
  EXPECT_EQ(r->practicePasses, 0);
}

TEST_F(PracticeTest, NothingReachesTheSave) {
  ASSERT_EQ(Run("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Random).outcome, "game_over");  // a save to compare
  const std::filesystem::path save = Folders::PersistentDataPath() / "glyphrun.save";
  auto before = ReadFileBytes(save);
  ASSERT_TRUE(before) << before.message();
  auto r = Simulate(Practice(75));  // a perfect practice would unlock the mode, pay its coins, set a best
  ASSERT_TRUE(r) << r.message();
  ASSERT_EQ(r->practicePasses, 1);
  auto after = ReadFileBytes(save);
  ASSERT_TRUE(after);
  EXPECT_EQ(*before, *after);
}

TEST_F(PracticeTest, TheAnalyticsHearThePracticeStartAndItsResult) {
  auto r = Simulate(Practice(50, BotKind::Perfect));
  ASSERT_TRUE(r) << r.message();
  ASSERT_NE(AnalyticsStorage::Current(), nullptr);
  AnalyticsStorage::Current()->Flush();
  std::vector<std::string> heard;
  for (const test::EventRow& e : test::ReadEvents(AnalyticsStorePath()))
    if (e.name.rfind("practice_", 0) == 0) heard.push_back(e.name + " " + e.params);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_NE(heard[0].find("practice_start"), std::string::npos);
  EXPECT_NE(heard[0].find("Level01"), std::string::npos) << heard[0];
  EXPECT_NE(heard[0].find("50"), std::string::npos) << heard[0];
  EXPECT_NE(heard[1].find("practice_result"), std::string::npos);
  EXPECT_NE(heard[1].find("passes"), std::string::npos) << heard[1];
}

TEST_F(PracticeTest, APracticeReplayPlaysToTheSameLine) {
  for (BotKind bot : {BotKind::Perfect, BotKind::Random}) {
    SimulateOptions o = Practice(75, bot);
    o.record = true;
    auto sim = RunSimulation::Create(o);
    ASSERT_TRUE(sim) << sim.message();
    (*sim)->RunToEnd();
    const std::regex wall(",\"wall_seconds\":[0-9.]+");
    const std::string recorded = std::regex_replace(ReportJson((*sim)->Report()), wall, "");
    const Replay replay = (*sim)->Recorded();
    sim->reset();
    ASSERT_TRUE(replay.practice);
    EXPECT_EQ(replay.practice->speed, 75);
    auto played = PlayReplay(replay, Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect));
    ASSERT_TRUE(played) << played.message();
    EXPECT_EQ(std::regex_replace(ReportJson(played->report), wall, ""), recorded);
  }
}

TEST_F(PracticeTest, AfterPracticeTheSongPlaysAtItsOwnSpeedAgain) {
  const SimulationReport normal = Run("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  ASSERT_TRUE(Simulate(Practice(50)));
  const SimulationReport again = Run("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  EXPECT_EQ(again.song_seconds, normal.song_seconds);
  EXPECT_EQ(again.rank, "PERFECT");
}

}  // namespace
}  // namespace glyph

// Practice runs: the song at 75 % takes 4/3 of its time (50 %: twice), no life is lost however
// much is missed, nothing reaches the save, the analytics hear the practice, and a practice
// run's replay plays to the same line. A practice starts anywhere (the figure, the road, the
// music and the gates from there) and loops a stretch, counting its clean passes.
#include <gtest/gtest.h>

#include <limits>
#include <regex>

#include "engine/files.h"
#include "engine/folders.h"
#include "game/analytics/analytics_settings.h"
#include "game/analytics/analytics_suite.h"
#include "game/app/app_setup.h"
#include "game/app/replay_run.h"
#include "game/app/run_dresser.h"
#include "game/practice/practice_result.h"
#include "game/practice/practice_picker.h"
#include "game/practice/practice_song.h"
#include "game/core/pause_controller.h"
#include "game/level/song_table.h"
#include "engine/ui.h"
#include "game/level/game_scenes.h"
#include "game/level/level_generator.h"
#include "game/level/level_store.h"
#include "game/player/player_controller.h"
#include "engine/resources.h"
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
  SimulateOptions Stretch(double from, std::optional<double> to, int passes, BotKind bot = BotKind::Perfect,
                          int speed = 100) const {
    SimulateOptions o = Practice(speed, bot);
    o.practice->from = from;
    o.practice->to = to;
    o.practice->loop = passes > 0;
    o.practice->passes = passes;
    return o;
  }
  // The gates Level01's scene places from `from` up to `to`, read from its level as placement does.
  static int GatesBetween(double from, double to) {
    RegisterGameContent();  // the shipped levels, as a run registers them
    const GameSceneSettings* scene = FindGameScene("Level1");
    auto level = Resources::Load<LevelData>(LevelResourceName(scene->song().levelFile));
    EXPECT_TRUE(level);
    if (!level) return -1;
    int gates = 0;
    for (int line = 0; line < 5; ++line) {
      if (!scene->lines[static_cast<size_t>(line)]) continue;
      for (int i : EntriesToPlace(*level, line, scene->filter, scene->useCustomGoal)) {
        const ObstacleData& entry = level->Obstacles[static_cast<size_t>(i)];
        const double t = entry.note_data->timeAppear;
        if (entry.Obstacle != SHAPE::COIN && t >= from && t < to) ++gates;
      }
    }
    return gates;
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
  for (const SimulateOptions& practice : {Practice(75, BotKind::Perfect), Practice(75, BotKind::Random),
                                          Stretch(30, 45, 2, BotKind::Random, 90)}) {
    SimulateOptions o = practice;
    o.record = true;
    auto sim = RunSimulation::Create(o);
    ASSERT_TRUE(sim) << sim.message();
    (*sim)->RunToEnd();
    const std::regex wall(",\"wall_seconds\":[0-9.]+");
    const std::string recorded = std::regex_replace(ReportJson((*sim)->Report()), wall, "");
    const Replay replay = (*sim)->Recorded();
    sim->reset();
    ASSERT_TRUE(replay.practice);
    EXPECT_EQ(replay.practice->speed, o.practice->speed);
    auto played = PlayReplay(replay, Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect));
    ASSERT_TRUE(played) << played.message();
    EXPECT_EQ(std::regex_replace(ReportJson(played->report), wall, ""), recorded);
  }
}

TEST_F(PracticeTest, StartsAnywhereWithTheFigureTheMusicAndTheGatesFromThere) {
  struct Case { double from; int speed; };
  for (const Case c : {Case{60, 75}, Case{101.5, 50}, Case{1, 90}}) {
    SCOPED_TRACE(c.from);
    auto sim = RunSimulation::Create(Stretch(c.from, std::nullopt, 0, BotKind::Perfect, c.speed));
    ASSERT_TRUE(sim) << sim.message();
    RunSimulation& run = **sim;
    const double start = std::max(0.0, c.from - kPracticeLeadIn);
    // Standing at its start before the tap, on a road laid under it.
    EXPECT_FLOAT_EQ(run.parts().player->transform().position().z, LevelGenerator::GetZPosition(float(start)));
    while (run.runSeconds() < 0.5 && !run.finished()) run.Step();
    // Half a second of real time in: the slowed music half a second past the start's place.
    EXPECT_NEAR(run.songSeconds(), start * 100 / c.speed + 0.5, 0.05);
    ASSERT_TRUE(run.RunToEnd());
    const SimulationReport r = run.Report();
    EXPECT_EQ(r.outcome, "cleared");
    EXPECT_EQ(r.obstacles_hit, 0);
    EXPECT_EQ(r.obstacles_passed, GatesBetween(c.from, 1e9));  // every gate from the start on, none before
    EXPECT_EQ(r.coins, 0);
    EXPECT_EQ(r.practicePasses, 1);
    // The practice's result card is up, saying how it went.
    auto* result = run.world().FindObjectOfType<PracticeResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->showing());
    EXPECT_EQ(result->summary->text, "A clean pass: " + std::to_string(r.obstacles_passed) + " gates, none missed");
  }
}

TEST_F(PracticeTest, ALoopPlaysItsStretchAgainAndCountsTheCleanPasses) {
  const int gates = GatesBetween(30, 50);
  ASSERT_GT(gates, 3);
  struct Case { BotKind bot; int passes; };
  for (const Case c : {Case{BotKind::Perfect, 3}, Case{BotKind::MissAll, 2}, Case{BotKind::Random, 3}}) {
    SCOPED_TRACE(std::string(ToString(c.bot)));
    auto r = Simulate(Stretch(30, 50, c.passes, c.bot));
    ASSERT_TRUE(r) << r.message();
    EXPECT_EQ(r->outcome, "cleared");
    ASSERT_EQ(r->practicePassList.size(), static_cast<size_t>(c.passes));
    int clean = 0;
    for (const PracticePass& pass : r->practicePassList) {
      EXPECT_LE(pass.gates, gates);  // a gate met while the figure is invulnerable counts neither way
      if (c.bot == BotKind::Perfect) EXPECT_EQ(pass.gates, gates);
      if (c.bot == BotKind::MissAll) EXPECT_GT(pass.missed, 0);
      clean += pass.clean();
    }
    EXPECT_EQ(r->practicePasses, clean);
    if (c.bot == BotKind::Perfect) EXPECT_EQ(clean, c.passes);
    EXPECT_EQ(r->lives, 3);
    const std::string line = ReportJson(*r);
    EXPECT_NE(line.find(",\"to\":50.000,\"each_pass\":[{\"gates\":"), std::string::npos) << line;
  }
  // A stretch without a loop is played once; a loop without an end loops the section it starts in.
  auto once = Simulate(Stretch(30, 50, 0));
  ASSERT_TRUE(once) << once.message();
  EXPECT_EQ(once->obstacles_passed, gates);
  EXPECT_EQ(once->practicePassList.size(), 1u);
  auto section = Simulate(Stretch(30, std::nullopt, 2));
  ASSERT_TRUE(section) << section.message();
  ASSERT_TRUE(section->practice && section->practice->to);
  EXPECT_GT(*section->practice->to, 30);
  EXPECT_EQ(section->practicePassList.size(), 2u);
}

TEST_F(PracticeTest, AStretchOutsideTheSongIsRefusedWithItsReason) {
  struct Case { double from; std::optional<double> to; const char* says; };
  const Case cases[] = {
      {-1, std::nullopt, "starts inside the song"},
      {1e6, std::nullopt, "starts inside the song"},
      {std::numeric_limits<double>::infinity(), std::nullopt, "starts inside the song"},
      {40, 40, "ends after its start"},
      {40, 10, "ends after its start"},
  };
  for (const Case& c : cases) {
    auto sim = RunSimulation::Create(Stretch(c.from, c.to, 0));
    ASSERT_FALSE(sim) << c.from;
    EXPECT_NE(sim.message().find(c.says), std::string::npos) << sim.message();
  }
}

// The pause panel's button beside RESUME, and its caption.
Button* PausePracticeButton(RunSimulation& run, std::string& caption) {
  Transform* found = run.parts().hud.pause->PausePanel->transform().Find("Card")->Find("PracticeButton");
  if (!found) return nullptr;
  caption = found->Find("Caption")->gameObject()->GetComponent<Text>()->text;
  return found->gameObject()->GetComponent<Button>();
}

TEST_F(PracticeTest, ThePausePanelPractisesFromThePausedBarAndEndsALoop) {
  {
    auto sim = RunSimulation::Create(Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect));
    ASSERT_TRUE(sim) << sim.message();
    RunSimulation& run = **sim;
    while (run.runSeconds() < 20) run.Step();
    run.parts().hud.pause->PauseGame();
    run.Step();
    std::string caption;
    Button* practice = PausePracticeButton(run, caption);
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(caption, "PRACTICE");
    const double at = run.parts().player->transform().position().z / GameConstants::PlayerSpeed;
    practice->Click();
    ASSERT_TRUE(ActivePractice());
    auto song = ReadPracticeSong(*FindSongByKey("Level01"));
    ASSERT_TRUE(song);
    const int bar = BarAt(song->bars, at);
    EXPECT_DOUBLE_EQ(ActivePractice()->from, song->bars[static_cast<size_t>(bar - 1)]);  // the bar it was paused in
    EXPECT_EQ(ActivePractice()->speed, kPickerFirstSpeed);
    EXPECT_FALSE(ActivePractice()->loop);
    ActivePractice().reset();
  }
  // In a loop the button ends it: the practice's result follows, the pass under way not counted.
  SimulateOptions looping = Stretch(30, 50, 0);
  looping.practice->loop = true;  // until stopped
  auto sim = RunSimulation::Create(looping);
  ASSERT_TRUE(sim) << sim.message();
  RunSimulation& run = **sim;
  while (run.runSeconds() < 25) run.Step();  // one pass of the 22 s stretch and a little more
  run.parts().hud.pause->PauseGame();
  run.Step();
  std::string caption;
  Button* end = PausePracticeButton(run, caption);
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(caption, "END LOOP");
  end->Click();
  ASSERT_TRUE(run.RunToEnd());
  const SimulationReport r = run.Report();
  EXPECT_EQ(r.outcome, "cleared");
  EXPECT_EQ(r.practicePassList.size(), 1u);
  auto* result = run.world().FindObjectOfType<PracticeResult>();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->showing());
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

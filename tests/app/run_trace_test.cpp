// The window's trace: a line per scene entered, per button pressed and per run that ended, each
// on the file as soon as it happens; the run's line carries the simulator's words for the run.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/app/run_trace.h"
#include "game/app/simulator.h"
#include "tests/app/app_fixture.h"
#include "tests/support/click.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// A file that cannot be opened gives an empty list, so a missing trace shows up in the callers'
// checks on the count. A line that is not whole JSON makes the parse throw, which fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class RunTraceTest : public test::AppTest {};

TEST_F(RunTraceTest, AGameOverAndARetryAreTracedAsTheyHappen) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll);
  ASSERT_TRUE(sim);
  const auto file = data.path() / "trace.jsonl";
  // The trace watches the simulator's own world, so it is opened before the first step and given
  // AfterFrame once after each one.
  auto trace = RunTrace::Open(file, sim->world());
  ASSERT_TRUE(trace) << trace.message();
  while (!sim->finished()) {
    sim->Step();
    (*trace)->AfterFrame();
  }
  auto lines = ReadLines(file);  // already on the file, with the game still running
  // One line for the scene and one for the run's end: a bot that draws nothing leaves no panel
  // line between them.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["scene"], "Level1");
  const SimulationReport report = sim->Report();
  const nlohmann::json& run = lines[1];
  EXPECT_EQ(run["song"], "Level01");
  EXPECT_EQ(run["mode"], "PANEL");
  EXPECT_EQ(run["outcome"], "game_over");
  EXPECT_EQ(run["rank"], "NONE");
  EXPECT_EQ(run["lives"], report.lives);
  EXPECT_EQ(run["score"], report.score);
  EXPECT_EQ(run["best_combo"], report.best_combo);
  EXPECT_EQ(run["coins"], report.coins);
  EXPECT_EQ(run["revives"], report.revives);
  // Without assist the key is left out altogether, not written as false.
  EXPECT_FALSE(run.contains("assist"));
  EXPECT_GE(run["t"].get<double>(), lines[0]["t"].get<double>());

  // The simulation has finished, so time now passes on its world directly.
  sim->world().RunFor(0.6);
  test::Click(sim->world(), *sim->parts().hud.retryButtons[0]);
  (*trace)->AfterFrame();
  lines = ReadLines(file);
  // The file is read again from the top: the first two lines are still there, and the click added
  // its button, then the scene it led to.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2]["button"], "RetryButton");
  EXPECT_EQ(lines[3]["scene"], "LoadingScene");
}

TEST_F(RunTraceTest, EveryTickTheDrawingPanelShowsIsTraced) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  ASSERT_TRUE(sim);
  const auto file = data.path() / "trace.jsonl";
  auto trace = RunTrace::Open(file, sim->world());
  ASSERT_TRUE(trace) << trace.message();
  while (!sim->finished()) {
    sim->Step();
    (*trace)->AfterFrame();
  }
  int ticks = 0;
  for (const nlohmann::json& line : ReadLines(file)) {
    // Scene and run lines have no panel key and are passed over.
    if (!line.contains("panel")) continue;
    EXPECT_EQ(line["panel"], "correct");
    ++ticks;
  }
  // Without this count, a trace with no panel lines at all would pass the loop above.
  EXPECT_GT(ticks, 0);
  EXPECT_EQ(sim->Report().outcome, "cleared");
}

// The lines are compared as text because nlohmann::json sorts an object's keys, so parsing them
// would hide a change of order.
TEST(RunTraceLines, KeepTheirKeysInOrder) {
  SimulationReport r;
  r.song = "Level01";
  r.mode = "PATTERN";
  r.assist = true;
  r.outcome = "cleared";
  r.rank = "PERFECT";
  r.lives = 3;
  r.score = 40;
  r.best_combo = 40;
  r.coins = 7;
  // Times are rounded to three decimals, 12.3456 to 12.346. The revives, never set here, are still
  // written as 0.
  EXPECT_EQ(RunTrace::RunLine(12.3456, r),
            "{\"t\":12.346,\"song\":\"Level01\",\"mode\":\"PATTERN\",\"assist\":true,\"outcome\":\"cleared\","
            "\"rank\":\"PERFECT\",\"lives\":3,\"score\":40,\"best_combo\":40,\"coins\":7,\"revives\":0}");
  // Quotes inside a name must be escaped, or the line would no longer parse.
  EXPECT_EQ(RunTrace::SceneLine(0, "Level \"1\""), "{\"t\":0.000,\"scene\":\"Level \\\"1\\\"\"}");
  EXPECT_EQ(RunTrace::ButtonLine(1.5, "RetryButton"), "{\"t\":1.500,\"button\":\"RetryButton\"}");
  EXPECT_EQ(RunTrace::PanelLine(2, false), "{\"t\":2.000,\"panel\":\"incorrect\"}");
  EXPECT_EQ(RunTrace::PanelLine(2, true), "{\"t\":2.000,\"panel\":\"correct\"}");
}

TEST(RunTraceOpen, AFileThatCannotBeWrittenIsAnError) {
  World world;
  // The folder does not exist, so opening the file fails, and the message has to name the path.
  auto trace = RunTrace::Open("/nonexistent-folder/trace.jsonl", world);
  ASSERT_FALSE(trace);
  EXPECT_NE(trace.message().find("cannot write the trace /nonexistent-folder/trace.jsonl"), std::string::npos);
}

}  // namespace
}  // namespace glyph

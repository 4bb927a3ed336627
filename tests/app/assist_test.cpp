// The assist in real runs: in PANEL mode the next gate's pattern (its dots and its start dot) is
// marked on the drawing panel's dots, following the gates; PATTERN mode and the assist off mark
// nothing. An assisted perfect clear saves its bests and grade but leaves pattern mode locked and
// says "assist":true in the simulator's line; an unassisted one unlocks and says nothing of it.
#include <gtest/gtest.h>

#include <string>

#include "engine/prefs.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/app_setup.h"
#include "game/app/run_dresser.h"
#include "game/core/patterns.h"
#include "game/core/player_options.h"
#include "game/level/song_table.h"
#include "game/obstacles/enemy_tag.h"
#include "game/pictures/shape_glyphs.h"
#include "game/player/drawing_controller.h"
#include "game/player/next_gate_hint.h"
#include "game/player/player_controller.h"
#include "game/progress/player_data.h"
#include "game/run/game_controller.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

// The dots the hint marks this frame, and the one marked as the stroke's start (0: none).
struct Marked {
  DotSet dots;
  int start = 0;
};
Marked MarkedDots(const NextGateHint& hint) {
  Marked m;
  for (int dot = 1; dot <= kGridDots; ++dot) {
    const Image* mark = hint.assistMarks[static_cast<size_t>(dot - 1)];
    if (!mark || !mark->enabled() || !mark->gameObject()->activeInHierarchy()) continue;
    m.dots.insert(dot);
    if (mark->sprite.name == kAssistStartSprite) m.start = dot;
  }
  return m;
}

struct AssistCase {
  const char* name;
  LEVEL_OBSTACLES mode;
  bool assistOn;
  bool marks;  // the dots show the next gate's pattern
};

class AssistRunTest : public test::AppTest, public ::testing::WithParamInterface<AssistCase> {};

TEST_P(AssistRunTest, TheDotsFollowTheNextGateOnlyWhenAssistingInPanelMode) {
  const AssistCase& c = GetParam();
  SimulateOptions options = Options("Level01", c.mode, BotKind::Perfect);
  options.assist = c.assistOn;
  auto created = RunSimulation::Create(options);
  ASSERT_TRUE(created) << created.message();
  RunSimulation& sim = **created;
  auto* hint = sim.parts().panel->GetComponent<NextGateHint>();
  ASSERT_NE(hint, nullptr);
  int shapesSeen = 0;
  SHAPE last = SHAPE::COIN;
  for (double at : {3.0, 9.0, 15.0, 30.0, 60.0}) {
    while (sim.runSeconds() < at) sim.Step();
    SCOPED_TRACE("at " + std::to_string(at) + " s");
    ASSERT_NE(hint->gate(), nullptr);
    const SHAPE shape = hint->gate()->GetComponent<EnemyTag>()->Shape;
    const Marked m = MarkedDots(*hint);
    if (c.marks) {
      EXPECT_EQ(m.dots, PatternFor(shape));
      EXPECT_EQ(m.start, StrokeFor(shape).front());
      shapesSeen += shape != last ? 1 : 0;
      last = shape;
    } else {
      EXPECT_TRUE(m.dots.empty());
    }
  }
  if (c.marks) {
    EXPECT_GE(shapesSeen, 2);  // the marks moved on with the gates
  }

  sim.RunToEnd();
  const SimulationReport r = sim.Report();
  ASSERT_EQ(r.rank, "PERFECT");
  EXPECT_EQ(r.assist, c.marks);
  const std::string line = ReportJson(r);
  EXPECT_EQ(line.find(",\"mode\":\"PANEL\",\"assist\":true,") != std::string::npos, c.marks) << line;
  EXPECT_EQ(line.find("assist") != std::string::npos, c.marks) << line;
  // The clear's bests and grade are saved either way; only an unassisted clear unlocks.
  ASSERT_NE(PlayerData::Instance, nullptr);
  EXPECT_EQ(PlayerData::Instance->GetLevelBestRank("Level01"), RANK::PERFECT);
  EXPECT_EQ(PlayerData::Instance->GetLevelBestScore("Level01"), r.score);
  EXPECT_EQ(PlayerData::Instance->GetLevelBestComobo("Level01"), r.best_combo);
  EXPECT_EQ(PlayerData::Instance->GetPatternObstacleUnlocked("Level01"), !c.marks);
  // The player's own choice in the prefs store was neither read nor written by the run.
  EXPECT_FALSE(PlayerPrefs::HasKey(std::string(kAssistKey)));
}

INSTANTIATE_TEST_SUITE_P(Cases, AssistRunTest,
                         ::testing::Values(AssistCase{"PanelAssisted", LEVEL_OBSTACLES::PANEL, true, true},
                                           AssistCase{"PanelOff", LEVEL_OBSTACLES::PANEL, false, false},
                                           AssistCase{"PatternAssisted", LEVEL_OBSTACLES::PATTERN, true, false}),
                         [](const ::testing::TestParamInfo<AssistCase>& info) { return std::string(info.param.name); });

class AssistSettingTest : public test::AppTest {};

// In the game (no simulator) the hint follows the player's setting as it changes.
TEST_F(AssistSettingTest, TheHintFollowsThePlayersSetting) {
  World& w = OpenScene(SongTable().front().scene);
  auto* hint = w.FindObjectOfType<NextGateHint>();
  ASSERT_NE(hint, nullptr);
  w.Step();
  ASSERT_NE(hint->gate(), nullptr);  // the first gate, ahead of the waiting figure
  EXPECT_TRUE(MarkedDots(*hint).dots.empty());
  SetAssistHints(true);
  w.Step();
  const SHAPE shape = hint->gate()->GetComponent<EnemyTag>()->Shape;
  EXPECT_EQ(MarkedDots(*hint).dots, PatternFor(shape));
  // Shown before the first tap only: the run has not begun, so it is not yet assisted.
  ASSERT_NE(GameController::Instance, nullptr);
  EXPECT_FALSE(GameController::Instance->assisted);
  SetAssistHints(false);
  w.Step();
  EXPECT_TRUE(MarkedDots(*hint).dots.empty());
}

}  // namespace
}  // namespace glyph

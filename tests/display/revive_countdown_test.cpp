// The revive countdown: real-time seconds, its texts, the final panel, and the share of the road.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/display/goal_bar.h"
#include "game/display/revive_countdown.h"
#include "tests/support/fake_run_state.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Drives the countdown in a world stepped by hand: Build sets up the road, its progress and a
// hidden display, then a test shows the display and reads back texts, images and panels. Showing
// the display starts the count, so the timer's total and targets must be set before that.
// ShareTest reuses the fixture with one road per table row.
class ReviveCountdownTest : public ::testing::Test {
 protected:
  // Call this first in a test that uses the display, since the pointers are null until then. goalZ
  // is ignored when withGoal is false.
  void Build(float total, float figureZ, float goalZ, bool withGoal = true) {
    World& w = *world;
    figure = w.CreateObject("Figure");
    figure->tag = "Player";
    if (withGoal) {
      GameObject* goal = w.CreateObject("Goal");
      goal->tag = "Goal";
      goal->transform().localPosition = {0, 0, goalZ};
    }
    GameObject* controller = w.CreateObject("Controller");
    // The timer finds its ProgressManager on the game controller's object, so the run state and
    // the progress must share one object.
    controller->AddComponent<test::FakeRunState>();
    progress = controller->AddComponent<ProgressManager>();
    // The figure still stands at 0, so this step measures the whole road. With the figure at 50
    // and the goal at 100 the total must be 100; moving the figure first would measure 50.
    w.Step();
    figure->transform().localPosition = {0, 0, figureZ};
    w.Step();

    display = w.CreateObject("GameOverDisplay");
    // Hidden before the timer is added, so the count cannot begin while its total and targets are
    // unset.
    display->SetActive(false);
    timer = display->AddComponent<GameOverTimer>();
    timer->total_time = total;
    timer->countdown_circle = w.CreateObject("Ring")->AddComponent<Image>();
    timer->countdown_text = w.CreateObject("Seconds")->AddComponent<Text>();
    timer->RevivePanel = w.CreateObject("RevivePanel");
    timer->GameOverPanel = w.CreateObject("FinalPanel");
    timer->ProgressImage = w.CreateObject("Bar")->AddComponent<Image>();
    timer->PercentageText = w.CreateObject("Percent")->AddComponent<Text>();
  }
  const std::string& Seconds() const { return timer->countdown_text->text; }

  test::HeadlessWorld world;
  GameObject* figure = nullptr;
  GameObject* display = nullptr;
  GameOverTimer* timer = nullptr;
  ProgressManager* progress = nullptr;
};

TEST_F(ReviveCountdownTest, SecondsLeftRoundedThenZeroAndTheFinalPanelAfterFiveRealSeconds) {
  Build(5, 0, 100);
  display->SetActive(true);  // the first pass runs in the frame the display is shown
  EXPECT_EQ(Seconds(), "5");
  EXPECT_TRUE(timer->RevivePanel->activeSelf());
  EXPECT_FALSE(timer->GameOverPanel->activeSelf());
  Time::SetTimeScale(0);  // a paused game still counts down
  // The frame taken off is the one in which the display was shown. 5 - 1.6 leaves 3.4, which
  // rounds down to 3.
  world->RunFor(1.6 - 1.0 / 60);  // 3.4 s left
  EXPECT_EQ(Seconds(), "3");
  EXPECT_NEAR(timer->countdown_circle->fillAmount, 3.4f / 5, 0.01f);
  world->RunFor(0.8);  // 2.6 s left
  EXPECT_EQ(Seconds(), "3");
  // 0.6 would round to 1, but less than a whole second reads 0. The panels do not swap on that
  // text: they wait until the time itself runs out, which the next 0.7 s brings about.
  world->RunFor(2.0);  // 0.6 s left
  EXPECT_EQ(Seconds(), "0");
  EXPECT_TRUE(timer->RevivePanel->activeSelf());
  world->RunFor(0.7);
  EXPECT_FALSE(timer->RevivePanel->activeSelf());
  EXPECT_TRUE(timer->GameOverPanel->activeSelf());
}

TEST_F(ReviveCountdownTest, SecondsText) {
  struct Case {
    float remaining;
    const char* text;
  };
  // Halves round up, so 1.5 gives 2. The rounding stops below one second: 1.0 gives 1 but 0.99
  // gives 0, and a step past the end still reads 0, not a negative number.
  for (Case c : {Case{5, "5"}, Case{4.99f, "5"}, Case{3.6f, "4"}, Case{3.4f, "3"}, Case{1.5f, "2"}, Case{1.0f, "1"},
                 Case{0.99f, "0"}, Case{0.2f, "0"}, Case{-0.01f, "0"}}) {
    EXPECT_EQ(GameOverTimer::SecondsText(c.remaining), c.text) << c.remaining;
  }
}

// 2.5 s of a 3 s count hold two whole seconds, hence two log lines.
TEST_F(ReviveCountdownTest, LogsEachSecond) {
  Build(3, 0, 100);
  LogCapture log;
  display->SetActive(true);
  world->RunFor(2.5);
  EXPECT_EQ(log.Count(LogLevel::Info, "On second passed"), 2);
}

// No frame is run between showing the display and the checks, so the panels must swap within
// SetActive itself.
TEST_F(ReviveCountdownTest, ZeroTimeShowsTheFinalPanelAtOnce) {
  Build(0, 0, 100);
  display->SetActive(true);
  EXPECT_FALSE(timer->RevivePanel->activeSelf());
  EXPECT_TRUE(timer->GameOverPanel->activeSelf());
}

TEST_F(ReviveCountdownTest, HidingStopsItAndShowingAgainStartsAfresh) {
  Build(5, 0, 100);
  display->SetActive(true);
  world->RunFor(3);
  display->SetActive(false);  // a granted revive hides the display
  // About 2 s were left when the display was hidden, so a count that ran on would have swapped the
  // panels within these 5 s.
  world->RunFor(5);
  EXPECT_TRUE(timer->RevivePanel->activeSelf());
  display->SetActive(true);
  EXPECT_EQ(Seconds(), "5");
}

struct ShareCase {
  const char* name;
  bool goal;
  float figureZ, goalZ;
  const char* text;
  float fill;
};

class ShareTest : public ReviveCountdownTest, public ::testing::WithParamInterface<ShareCase> {};

// The last three have no road to cover (no goal, a goal at the start, a goal behind it): the
// countdown shows 0.0%, never "NaN%" or "inf%".
TEST_P(ShareTest, ShareOfTheRoadAsAPercentage) {
  const ShareCase& c = GetParam();
  Build(5, c.figureZ, c.goalZ, c.goal);
  display->SetActive(true);
  EXPECT_EQ(timer->PercentageText->text, c.text);
  EXPECT_FLOAT_EQ(timer->ProgressImage->fillAmount, c.fill);
  EXPECT_EQ(timer->progress_manager, progress);  // taken from the game controller's object
}

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Shares, ShareTest,
                         ::testing::Values(ShareCase{"Half", true, 50, 100, "50.0%", 0.5f},
                                           ShareCase{"AtTheGoal", true, 100, 100, "100.0%", 1},
                                           ShareCase{"Quarter", true, 25, 100, "25.0%", 0.25f},
                                           ShareCase{"AtTheStart", true, 0, 100, "0.0%", 0},
                                           ShareCase{"NoGoal", false, 10, 0, "0.0%", 0},
                                           ShareCase{"GoalAtTheStart", true, 10, 0, "0.0%", 0},
                                           ShareCase{"GoalBehind", true, 10, -5, "0.0%", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glyph

// The progress bar: the share of the road from the figure's start to the goal.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui.h"
#include "game/display/goal_bar.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

class ProgressManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    figure = world->CreateObject("Figure");
    figure->tag = "Player";
    progress = world->CreateObject("Controller")->AddComponent<ProgressManager>();
    progress->ProgressBar = world->CreateObject("Bar")->AddComponent<Image>();
    progress->ProgressBar->type = Image::Type::Filled;
  }
  GameObject* PlaceGoal(float z) {
    GameObject* goal = world->CreateObject("Goal");
    goal->tag = "Goal";
    goal->transform().localPosition = {0, 0, z};
    return goal;
  }
  void FigureAt(float z) {
    figure->transform().localPosition = {0, 0, z};
    world->Step();
  }
  float Fill() const { return progress->ProgressBar->fillAmount; }

  test::HeadlessWorld world;
  GameObject* figure = nullptr;
  ProgressManager* progress = nullptr;
};

TEST_F(ProgressManagerTest, BarFollowsTheFigureToTheGoal) {
  PlaceGoal(420);
  world->Step();
  EXPECT_FLOAT_EQ(progress->total_Distance, 420);
  EXPECT_FLOAT_EQ(Fill(), 0);  // before the run starts
  FigureAt(210);
  EXPECT_FLOAT_EQ(Fill(), 0.5f);
  EXPECT_FLOAT_EQ(progress->GetDistancePercentage(), 0.5f);
  FigureAt(420);
  EXPECT_FLOAT_EQ(Fill(), 1);
  EXPECT_FLOAT_EQ(progress->GetDistancePercentage(), 1);
  FigureAt(425);  // a step past the goal still reads full
  EXPECT_FLOAT_EQ(progress->GetDistancePercentage(), 1);
}

TEST_F(ProgressManagerTest, GoalPlacedOneFrameLateIsFoundAfterOneSearch) {
  LogCapture log;
  world->Step();
  PlaceGoal(100);
  world->RunFrames(3);
  EXPECT_EQ(log.Count(LogLevel::Info, "Searching for goal"), 1);
  EXPECT_FLOAT_EQ(progress->total_Distance, 100);
  FigureAt(25);
  EXPECT_FLOAT_EQ(Fill(), 0.25f);
}

// No goal (an empty level) or a goal at the start: the total is not positive, so the share is 0
// and never a division by zero.
TEST_F(ProgressManagerTest, NoRoadToCoverReadsZero) {
  LogCapture log;
  FigureAt(30);
  world->RunFrames(4);
  EXPECT_GE(log.Count(LogLevel::Info, "Searching for goal"), 4);
  EXPECT_EQ(progress->GetDistancePercentage(), 0);
  EXPECT_EQ(Fill(), 0);

  PlaceGoal(30);  // exactly where the figure stands
  world->Step();
  EXPECT_EQ(progress->total_Distance, 0);
  FigureAt(40);
  EXPECT_EQ(progress->GetDistancePercentage(), 0);
  EXPECT_EQ(Fill(), 0);
}

}  // namespace
}  // namespace glyph

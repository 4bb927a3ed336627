// The run's HUD and overlays as built for a game scene: wired to the run, driven by real presses.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/display/display_player_rank.h"
#include "game/display/goal_bar.h"
#include "game/display/run_hud.h"
#include "game/run/run_controllers.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"
#include "game/display/revive_countdown.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Builds the whole HUD and uses it as a player would: presses go through the input queue at a
// screen position, so it also matters which control or panel lies there. SetUp places a tagged
// figure and a goal 100 ahead before building the HUD, then steps once so that its components
// start. Score, lives and the clear come from direct calls on the controller, as this world holds
// no obstacles.
class RunHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* figure = world->CreateObject("Figure");
    figure->tag = "Player";
    GameObject* goal = world->CreateObject("Goal");
    goal->tag = "Goal";
    goal->transform().localPosition = {0, 0, 100};
    hud = BuildRunHud(*world, {"Level01", 5});
    world->Step();
  }
  // Down and up are taken in by separate frames, so the control sees a press and then a release. A
  // press therefore moves the world on by two frames.
  void Press(Vec2 at) {
    Input::QueuePointerDown(at);
    world->Step();
    Input::QueuePointerUp(at);
    world->Step();
  }
  // Read from the layout, so the tests keep pressing the right spot when a button is moved.
  Vec2 Where(Button* button) const { return button->GetComponent<RectTransform>()->ScreenPivot(); }

  test::HeadlessWorld world;
  RunHud hud;
};

// The hearts are laid out from the count of lives: any count stays in one row left of the pause
// button (a fixed start once put a fifth heart under it), and three stand where they always stood.
TEST_F(RunHudTest, HeartsAreLaidOutFromTheCountLeftOfThePauseButton) {
  auto* pause = hud.pauseButton->GetComponent<RectTransform>();
  // Takes the anchored position as the button's middle; half the width to the left is the edge no
  // heart may reach.
  const float pauseLeft = pause->anchoredPosition.x - pause->sizeDelta.x / 2;
  constexpr float kHalfHeart = 20;
  for (int count = 1; count <= 7; ++count) {
    for (int i = 0; i < count; ++i) {
      const Vec2 at = HeartSlotPosition(i, count);
      EXPECT_LT(at.x + kHalfHeart, pauseLeft) << "heart " << i << " of " << count;
      // Hearts with a half width of 20 touch when their centres are 40 apart, so a smaller gap
      // would be an overlap. In the row of three, the ends at -262 and -158 lie 104 apart, or 52 a
      // step on average.
      if (i > 0) EXPECT_GE(at.x - HeartSlotPosition(i - 1, count).x, 2 * kHalfHeart) << "heart " << i << " of " << count;
    }
  }
  EXPECT_EQ(HeartSlotPosition(0, 3).x, -262);
  EXPECT_EQ(HeartSlotPosition(2, 3).x, -158);
  const std::vector<Image*>& hearts = hud.controller->DisplayedLives;
  for (size_t i = 0; i < hearts.size(); ++i) {
    // The slot is what gets laid out; the heart's image is its child, so the position is read from
    // the parent.
    auto* slot = hearts[i]->transform().parent()->gameObject()->GetComponent<RectTransform>();
    const Vec2 expected = HeartSlotPosition(static_cast<int>(i), GameConstants::StartingLives);
    EXPECT_EQ(slot->anchoredPosition.x, expected.x);
    EXPECT_EQ(slot->anchoredPosition.y, expected.y);
  }
}

TEST_F(RunHudTest, EverythingTheRunNeedsIsWired) {
  GameController* run = hud.controller;
  ASSERT_EQ(GameController::Instance, run);
  EXPECT_EQ(run->Level_Name, "Level01");
  EXPECT_EQ(world->Find("GameCanvas"), hud.canvas);
  EXPECT_EQ(run->pauseController, hud.pause);
  EXPECT_EQ(run->messagesController, hud.messages);
  EXPECT_EQ(run->GetComponent<ProgressManager>(), hud.progress);
  // Stops the test on a wrong count, before the hearts are looked into one by one.
  ASSERT_EQ(run->DisplayedLives.size(), static_cast<size_t>(GameConstants::StartingLives));
  for (Image* heart : run->DisplayedLives) EXPECT_NE(heart->transform().Find("HeartGlow"), nullptr);
  EXPECT_NE(run->ComboAnimator, nullptr);
  EXPECT_EQ(run->ScoreCounter->text, "0");
  EXPECT_EQ(run->GameClearPanel->GetComponent<DisplayPlayerRank>(), hud.result);
  EXPECT_EQ(run->GameOverPanel->GetComponent<GameOverTimer>(), hud.countdown);
  EXPECT_EQ(hud.result->Stars.size(), 3u);
  EXPECT_TRUE(run->StartPanel->activeSelf());
  for (GameObject* panel : {run->FinishPanel, run->GameOverPanel, run->GameClearPanel, hud.pause->PausePanel})
    EXPECT_FALSE(panel->activeSelf()) << panel->name;
}

// A press on a HUD button must not also count as the tap that starts the run, so GameStarted stays
// false through both pause and resume, until the road itself is pressed.
TEST_F(RunHudTest, PauseButtonPausesWithoutStartingTheRunAndResumeGoesOn) {
  Press(Where(hud.pauseButton));
  EXPECT_TRUE(hud.pause->IS_PAUSED());
  EXPECT_FALSE(hud.controller->GameStarted);
  EXPECT_TRUE(hud.pause->PausePanel->activeSelf());
  EXPECT_FALSE(hud.pauseButton->gameObject()->activeSelf());
  Press(Where(hud.resumeButton));
  EXPECT_FALSE(hud.pause->IS_PAUSED());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(hud.controller->GameStarted);
  // Allows the pause button one more frame to come back after the resume.
  world->Step();
  EXPECT_TRUE(hud.pauseButton->gameObject()->activeSelf());
  Press({400, 500});  // a press on the road starts it
  EXPECT_TRUE(hud.controller->GameStarted);
}

TEST_F(RunHudTest, ReviveControlGrantsTheReviveAndThePressOnTheRoadContinues) {
  GameController* run = hud.controller;
  Press({400, 500});
  // Three losses of one life end the run, and the 0.6 s that follow give the game-over panel time
  // to come up.
  for (int i = 0; i < 3; ++i) run->ReduceLives(1);
  world->RunFor(0.6);
  ASSERT_TRUE(run->IS_GAME_OVER());
  EXPECT_TRUE(hud.countdown->RevivePanel->activeSelf());
  EXPECT_EQ(hud.countdown->countdown_text->text, "5");
  // The revive takes two presses: this one hides the game-over panel and puts the run in wait
  // behind the start panel, still counted as over. The next press on the road ends the game over
  // and finds the lives full again.
  Press(Where(hud.reviveButton));
  EXPECT_TRUE(run->IsWaitingForRevive());
  EXPECT_FALSE(run->GameOverPanel->activeSelf());
  EXPECT_TRUE(run->StartPanel->activeSelf());
  Press({400, 500});
  EXPECT_FALSE(run->IS_GAME_OVER());
  EXPECT_EQ(run->LIVES(), GameConstants::StartingLives);
}

// The game-over card's dim layer covers the whole screen; the pause button stays out of it (it
// sat over the dim and could pause the countdown), and comes back once the revive is taken.
TEST_F(RunHudTest, PauseButtonStaysOffTheGameOverCard) {
  GameController* run = hud.controller;
  Press({400, 500});
  // Noted while the button is still shown; the test later presses the same spot with the button
  // hidden and expects no pause.
  const Vec2 pauseAt = Where(hud.pauseButton);
  for (int i = 0; i < 3; ++i) run->ReduceLives(1);
  world->RunFor(0.6);
  ASSERT_TRUE(run->GameOverPanel->activeSelf());
  EXPECT_FALSE(hud.pauseButton->gameObject()->activeSelf());
  Press(pauseAt);
  EXPECT_FALSE(hud.pause->IS_PAUSED());
  Press(Where(hud.reviveButton));
  ASSERT_FALSE(run->GameOverPanel->activeSelf());
  world->Step();
  EXPECT_TRUE(hud.pauseButton->gameObject()->activeSelf());
}

TEST_F(RunHudTest, ResultScreenAfterAClear) {
  GameController* run = hud.controller;
  Press({400, 500});
  run->IncreaseScore(1);
  run->IncreaseCombo();
  run->AddCurrencyInLevel(4);
  // The result is due 2 s after this call, so 2.1 s reach it. The further 2 s below let the stars
  // appear, as they are checked only once all should be up.
  run->ClearGame(2);
  world->RunFor(2.1);
  ASSERT_TRUE(run->IS_GAME_CLEAR());
  world->RunFor(2);
  for (GameObject* star : hud.result->Stars) EXPECT_TRUE(star->activeSelf());
  EXPECT_EQ(hud.result->BestComboText->text, "Best Combo: 1");
  EXPECT_EQ(hud.result->WalletCoinsText->text, "+4");
  EXPECT_TRUE(hud.result->Easy_Tag->activeSelf());
  world->Step();
  EXPECT_FALSE(hud.pauseButton->gameObject()->activeSelf());
}

}  // namespace
}  // namespace glyph

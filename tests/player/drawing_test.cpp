// Drawing patterns on the panel with a pointer (slow and fast) and with the keyboard: visits,
// the line, the check, the announced shape and the panel's reaction.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/animator.h"
#include "engine/input.h"
#include "engine/line_renderer.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/player/drawing_controller.h"
#include "game/player/keyboard_drawing.h"
#include "game/player/pattern_drawing_panel.h"
#include "game/core/patterns.h"
#include "game/player/point_number.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Queues pointer and key events for a drawing panel and checks what comes out: dots visited, line
// points, shapes announced and the reaction flags. Queued input is handled at the next world step,
// so the helpers step the world after queuing, and whether a stroke takes one frame or many
// depends on where they do it. A subscription gathers the announcements in a list, which lets a
// test tell one from none or several. Tests that go through all shapes clear that list before each
// stroke.
std::vector<SHAPE> FigureShapes() {
  return {kDrawableShapes.begin(), kDrawableShapes.end()};
}

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* canvas = world->CreateObject("GameCanvas");
    canvas->AddComponent<Canvas>();
    GameObject* panel = world->CreateObject("DrawingPanel", &canvas->transform());
    controller = BuildDrawingPanel(*panel);
    announced_ = Subscription<SHAPE>(DrawingController::OnShapeChanged, [this](SHAPE s) { announced.push_back(s); });
    world->Step();
  }

  // Dots are numbered from 1 to 9, and the result of the lookup is used without a null check.
  Vec2 At(int dot) const { return controller->DotNumbered(dot)->ScreenCenter(); }
  PointNumber* Dot(int dot) const { return controller->DotNumbered(dot); }
  Animator& reaction() const { return *controller->drawingPanelAnimator; }

  // Finger down on the first dot, one dot further each frame, lifted on the last.
  void DrawSlowly(const std::vector<int>& dots) {
    // The stroke must hold at least one dot, since front() and back() of an empty vector are
    // undefined. The press itself visits the first dot, so the moves start at index 1.
    Input::QueuePointerDown(At(dots.front()));
    world->Step();
    for (size_t i = 1; i < dots.size(); ++i) {
      Input::QueuePointerMove(At(dots[i]));
      world->Step();
    }
    Input::QueuePointerUp(At(dots.back()));
    world->Step();
  }
  // The whole stroke within one frame: every movement arrives in the same frame.
  void DrawInOneFrame(const std::vector<int>& dots) {
    Input::QueuePointerDown(At(dots.front()));
    for (size_t i = 1; i < dots.size(); ++i) Input::QueuePointerMove(At(dots[i]));
    Input::QueuePointerUp(At(dots.back()));
    // The only step in this helper: the panel has to work through each queued movement in order,
    // because looking at the pointer's last place alone would lose the dots between.
    world->Step();
  }

  test::HeadlessWorld world;
  DrawingController* controller = nullptr;
  std::vector<SHAPE> announced;
  // Declared after the list it writes to, so it is destroyed before it and the listener never
  // outlives its target.
  Subscription<SHAPE> announced_;
};

TEST_F(DrawingTest, ThePanelIsReadyWithNineDotsAndTheGamesPatterns) {
  EXPECT_EQ(DrawingController::Instance, controller);
  ASSERT_EQ(controller->Dots().size(), 9u);
  // The patterns are in place as soon as the panel is built; no test has to load them.
  EXPECT_EQ(controller->PosibleCombinations.size(), 18u);
  EXPECT_FALSE(controller->drawing);
  // Dot 1 is at the top left, 3 top right, 9 bottom right (screen y grows downward).
  EXPECT_LT(At(1).x, At(3).x);
  EXPECT_LT(At(1).y, At(7).y);
  EXPECT_LT(At(5).x, At(9).x);
  EXPECT_LT(At(5).y, At(9).y);
}

TEST_F(DrawingTest, EveryPatternDrawnDotByDotAnnouncesItsShape) {
  for (SHAPE s : FigureShapes()) {
    announced.clear();
    DrawSlowly(StrokeFor(s));
    // ASSERT guards the indexing on the next line, which would read past the end if nothing had
    // been announced.
    ASSERT_EQ(announced.size(), 1u) << ToString(s);
    EXPECT_EQ(announced[0], s);
  }
}

TEST_F(DrawingTest, EveryPatternDrawnWithinOneFrameAnnouncesItsShape) {
  for (SHAPE s : FigureShapes()) {
    announced.clear();
    // Takes the same strokes as the slow test, so a difference between the two can only come from
    // the timing of the events.
    DrawInOneFrame(StrokeFor(s));
    ASSERT_EQ(announced.size(), 1u) << ToString(s);
    EXPECT_EQ(announced[0], s);
  }
}

TEST_F(DrawingTest, AStraightDragPassingADotVisitsItInOrder) {
  // From 1 straight to 3 in a single movement passes over 2.
  Input::QueuePointerDown(At(1));
  world->Step();
  Input::QueuePointerMove(At(3));
  world->Step();
  // No event fell on dot 2; it is found because the path between the two pointer positions crosses
  // it.
  EXPECT_EQ(controller->values, (std::vector<int32_t>{1, 2, 3}));
  ASSERT_EQ(controller->LinePoints.size(), 3u);
  // The line point is the centre of the dot in local coordinates, not the place where the finger
  // crossed it.
  EXPECT_EQ(controller->LinePoints[1], Dot(2)->rect->localPosition());
  // And on, from 3 to 7 over 5: a seven.
  Input::QueuePointerMove(At(7));
  world->Step();
  Input::QueuePointerUp(At(7));
  world->Step();
  // The visits are now 1, 2, 3, 5, 7, with both 2 and 5 picked up in passing.
  EXPECT_EQ(announced, (std::vector<SHAPE>{SHAPE::SEVEN}));
}

TEST_F(DrawingTest, AStrokeBegunOffThePanelCountsTheDotsItCrosses) {
  // Pressed above the grid, outside the panel, then dragged down the middle column.
  Vec2 above = At(2) - Vec2{0, 200};
  Input::QueuePointerDown(above);
  world->Step();
  // A press away from the dots does begin a stroke, only with no values yet. Dots 2, 5 and 8 join
  // it when the drag crosses them.
  EXPECT_TRUE(controller->drawing);
  EXPECT_TRUE(controller->values.empty());
  Input::QueuePointerMove(At(8));
  world->Step();
  Input::QueuePointerUp(At(8));
  world->Step();
  EXPECT_EQ(announced, (std::vector<SHAPE>{SHAPE::VERTICAL_LINE}));
}

TEST_F(DrawingTest, BackwardsGivesTheSameShape) {
  std::vector<int> stroke = StrokeFor(SHAPE::N);
  // Only the order of the dots changes, so the match must not depend on the direction of drawing.
  std::reverse(stroke.begin(), stroke.end());
  DrawSlowly(stroke);
  EXPECT_EQ(announced, (std::vector<SHAPE>{SHAPE::N}));
}

TEST_F(DrawingTest, OneDotMoreMatchesNothingAndThePanelSaysIncorrect) {
  LogCapture log;
  DrawSlowly({2, 5, 8, 9, 6, 3});  // a hook with one dot more
  // Containing a known pattern is not enough: one dot too many and no shape is announced.
  EXPECT_TRUE(announced.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Invalid Pattern"));
  EXPECT_TRUE(reaction().GetBool("Incorrect"));
  EXPECT_FALSE(reaction().GetBool("Correct"));
}

TEST_F(DrawingTest, SlidingBackOverADotAddsALinePointButNoSecondValue) {
  Input::QueuePointerDown(At(1));
  world->Step();
  Input::QueuePointerMove(At(2));
  world->Step();
  Input::QueuePointerMove(At(1));
  world->Step();
  // The two lists differ on purpose here: values keeps each dot once, {1, 2}, while LinePoints
  // follows the finger through 1, 2 and back to 1. The match uses the dots, the line uses the
  // path.
  EXPECT_EQ(controller->values, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(controller->LinePoints.size(), 3u);
  // Resting on a dot is no new visit.
  world->RunFrames(5);
  EXPECT_EQ(controller->LinePoints.size(), 3u);
}

TEST_F(DrawingTest, WhileDrawingTheLineJoinsTheDotsAndRunsOnToTheFinger) {
  auto* line = controller->UI_Line;
  EXPECT_FALSE(line->enabled());
  Input::QueuePointerDown(At(4));
  world->Step();
  Input::QueuePointerMove(At(5));
  world->Step();
  Vec2 finger = At(5) + Vec2{30, 20};
  Input::QueuePointerMove(finger);
  world->Step();
  EXPECT_TRUE(line->enabled());
  // Two visited dots and the finger, which always takes the last point while the pointer is down.
  ASSERT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(0), (Vec2{Dot(4)->rect->localPosition().x, Dot(4)->rect->localPosition().y}));
  EXPECT_EQ(line->GetPosition(1), (Vec2{Dot(5)->rect->localPosition().x, Dot(5)->rect->localPosition().y}));
  // The line lives in the panel's local space, so the finger's screen position is converted before
  // the comparison.
  Vec2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(controller->Rect, finger, local));
  EXPECT_NEAR(line->GetPosition(2).x, local.x, 1e-3);
  EXPECT_NEAR(line->GetPosition(2).y, local.y, 1e-3);
  // On the screen the line runs through the dots' centres and ends under the finger.
  UiPlacement placed;
  // Converting the points back to the screen also checks where the line object itself is placed,
  // which the local comparison above cannot show.
  ASSERT_TRUE(PlaceUi(*line->gameObject(), placed));
  for (auto [k, at] : {std::pair{0, At(4)}, std::pair{1, At(5)}, std::pair{2, finger}}) {
    Vec2 drawn = placed.LocalToScreen(line->GetPosition(k));
    EXPECT_NEAR(drawn.x, at.x, 0.5f) << k;
    EXPECT_NEAR(drawn.y, at.y, 0.5f) << k;
  }
  // The visited dots are lit, the others dim.
  EXPECT_EQ(Dot(4)->MyImage->color.a, 1);
  EXPECT_EQ(Dot(5)->MyImage->color.a, 1);
  EXPECT_LT(Dot(6)->MyImage->color.a, 1);

  Input::QueuePointerUp(finger);
  world->Step();
  EXPECT_FALSE(line->enabled());
  // After the release the line keeps a single point at the origin and is not empty; being disabled
  // is what hides it.
  EXPECT_EQ(line->positions(), (std::vector<Vec2>{{0, 0}}));
  EXPECT_TRUE(controller->values.empty());
  EXPECT_TRUE(controller->LinePoints.empty());
  EXPECT_FALSE(controller->drawing);
  // Every dot has its starting look again.
  for (PointNumber* dot : controller->Dots()) EXPECT_EQ(dot->MyImage->color.a, dot->originalApha);
}

TEST_F(DrawingTest, WithTwoPatternsOfOneSetTheEarlierWins) {
  // Both codes hold the dots 1, 2 and 3. The stroke below follows "321" exactly, and still the
  // first entry wins, so the order of the list decides and not the order of drawing.
  controller->PosibleCombinations = {{"first", "123", {}, 0, SHAPE::U}, {"second", "321", {}, 0, SHAPE::Z}};
  DrawSlowly({3, 2, 1});
  EXPECT_EQ(announced, (std::vector<SHAPE>{SHAPE::U}));
}

TEST_F(DrawingTest, ATapOnNoDotIsCheckedAndShowsIncorrect) {
  LogCapture log;
  // Press and release arrive in the same frame and touch no dot. The empty stroke is still checked
  // and answered like any wrong one.
  Input::QueuePointerDown({200, 200});
  Input::QueuePointerUp({200, 200});
  world->Step();
  EXPECT_TRUE(announced.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Verify pattern"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Invalid Pattern"));
  EXPECT_TRUE(reaction().GetBool("Incorrect"));
}

TEST_F(DrawingTest, AMatchLogsValidAndShowsCorrectForAFifthOfASecond) {
  LogCapture log;
  DrawSlowly(StrokeFor(SHAPE::Z));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Verify pattern"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Valid Pattern"));
  EXPECT_TRUE(reaction().GetBool("Correct"));
  // A fifth of a second is 12 frames at 1/60 s. After 11 the flag is still up, and two more take
  // it past the end.
  world->RunFrames(11);
  EXPECT_TRUE(reaction().GetBool("Correct"));
  world->RunFrames(2);
  EXPECT_FALSE(reaction().GetBool("Correct"));
  EXPECT_FALSE(reaction().GetBool("Incorrect"));
}

TEST_F(DrawingTest, ACheckWhileTimeIsFrozenKeepsTheReactionUntilGameTimeRuns) {
  Time::SetTimeScale(0);
  DrawSlowly(StrokeFor(SHAPE::V));
  EXPECT_EQ(announced, (std::vector<SHAPE>{SHAPE::V}));  // the shape still changes
  // 120 frames are two seconds of real time, ten times the length of the reaction, yet no game
  // time passes.
  world->RunFrames(120);
  EXPECT_TRUE(reaction().GetBool("Correct"));
  Time::SetTimeScale(1);
  // Thirteen frames are just over the 0.2 s of game time that the reaction lasts.
  world->RunFrames(13);
  EXPECT_FALSE(reaction().GetBool("Correct"));
}

TEST_F(DrawingTest, AnotherFingerDoesNotDraw) {
  Input::QueuePointerDown(At(1));
  world->Step();
  // The second argument tells the pointers apart; calls without it belong to the finger that began
  // the stroke.
  Input::QueuePointerDown(At(9), 1);
  Input::QueuePointerMove(At(7), 1);
  world->Step();
  Input::QueuePointerUp(At(7), 1);
  // The first finger goes on from dot 1 as if the other had never touched the panel, and passes
  // dot 2 on the way.
  Input::QueuePointerMove(At(3));
  world->Step();
  Input::QueuePointerUp(At(3));
  world->Step();
  EXPECT_EQ(announced.size(), 0u);  // {1, 2, 3} is no pattern; 7, 8, 9 were never visited
}

// The keyboard: hold the dots' number keys, release them together.
class KeyboardDrawingTest : public DrawingTest {
 protected:
  // Relies on the digit key codes following one another, so that dot 3 is Alpha0 + 3.
  static KeyCode Key(int dot) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + dot); }
  void Hold(const std::vector<int>& dots) {
    for (int d : dots) {
      Input::QueueKeyDown(Key(d));
      // One step for each key, so the dots are visited in the order of the list.
      world->Step();
    }
  }
  void Release(const std::vector<int>& dots) {
    for (int d : dots) Input::QueueKeyUp(Key(d));
    // A single step after all the releases, so the keys come up within one frame.
    world->Step();
  }
};

TEST_F(KeyboardDrawingTest, EveryPatternHeldAndReleasedAnnouncesItsShape) {
  for (SHAPE s : FigureShapes()) {
    announced.clear();
    std::vector<int> keys;
    for (int d : PatternFor(s)) keys.push_back(d);
    Hold(keys);
    // Holding a complete pattern announces nothing; the check comes with the release.
    EXPECT_TRUE(announced.empty());
    Release(keys);
    ASSERT_EQ(announced.size(), 1u) << ToString(s);
    EXPECT_EQ(announced[0], s);
  }
}

TEST_F(KeyboardDrawingTest, TheCheckWaitsForTheLastKeyAndTheLineEndsAtTheLastDot) {
  Hold({1, 2});
  // Key 2 is still down, so the stroke stays open and dot 1 keeps its place in it.
  Release({1});
  EXPECT_TRUE(announced.empty());
  EXPECT_TRUE(controller->drawing);
  Hold({3});
  EXPECT_EQ(Dot(3)->MyImage->color.a, 1);
  auto* line = controller->UI_Line;
  // Three dots and an end point. There is no finger to run on to, so the end point repeats the
  // last dot.
  ASSERT_EQ(line->positionCount(), 4);
  EXPECT_EQ(line->GetPosition(3), line->GetPosition(2));
  Release({2, 3});
  // 1, 2 and 3 make no pattern of the game.
  EXPECT_TRUE(announced.empty());
  EXPECT_TRUE(reaction().GetBool("Incorrect"));
  EXPECT_TRUE(controller->values.empty());
}

TEST_F(KeyboardDrawingTest, KeypadKeysAndKeysTappedWithinOneFrameCountToo) {
  // The pad maps by position, so 2, 5, 8 visit dots 8, 5, 2: the middle column from the bottom up,
  // which is the same shape in either direction.
  Input::QueueKeyDown(KeyCode::Keypad2);
  Input::QueueKeyDown(KeyCode::Keypad5);
  Input::QueueKeyDown(KeyCode::Keypad8);
  Input::QueueKeyUp(KeyCode::Keypad2);
  Input::QueueKeyUp(KeyCode::Keypad5);
  Input::QueueKeyUp(KeyCode::Keypad8);
  // The only step: each key goes down and up between two frames, so the panel must act on the
  // events and not on which keys are held when the frame comes.
  world->Step();
  EXPECT_EQ(announced, (std::vector<SHAPE>{SHAPE::VERTICAL_LINE}));
}

// The top row's digits are the dots' labels; the number pad maps by where its keys lie.
TEST_F(KeyboardDrawingTest, BothKeyRowsMapToTheDotsAsTheyLie) {
  const struct {
    KeyCode key;
    int dot;
  } cases[] = {{KeyCode::Alpha1, 1}, {KeyCode::Alpha2, 2}, {KeyCode::Alpha3, 3}, {KeyCode::Alpha4, 4},
               {KeyCode::Alpha5, 5}, {KeyCode::Alpha6, 6}, {KeyCode::Alpha7, 7}, {KeyCode::Alpha8, 8},
               {KeyCode::Alpha9, 9}, {KeyCode::Keypad7, 1}, {KeyCode::Keypad8, 2}, {KeyCode::Keypad9, 3},
               {KeyCode::Keypad4, 4}, {KeyCode::Keypad5, 5}, {KeyCode::Keypad6, 6}, {KeyCode::Keypad1, 7},
               {KeyCode::Keypad2, 8}, {KeyCode::Keypad3, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    // The mapping is checked twice, by the function alone and then through a real key press that
    // must visit and light the same dot.
    EXPECT_EQ(DotForKey(static_cast<int>(c.key)), c.dot);
    Input::QueueKeyDown(c.key);
    world->Step();
    EXPECT_EQ(controller->values, (std::vector<int32_t>{c.dot}));
    EXPECT_EQ(Dot(c.dot)->MyImage->color.a, 1);
    Input::QueueKeyUp(c.key);
    world->Step();
    // Releasing the only held key ends the stroke, so the next case starts with an empty panel.
    EXPECT_TRUE(controller->values.empty());
  }
  // Zero stands for "no dot". The 0 key must give it too, although it sits in the same row as the
  // digits that count.
  EXPECT_EQ(DotForKey(static_cast<int>(KeyCode::Alpha0)), 0);
  EXPECT_EQ(DotForKey(static_cast<int>(KeyCode::Space)), 0);
}

}  // namespace
}  // namespace glyph

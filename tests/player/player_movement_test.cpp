// The figure's forward movement: only while the run is on, at PlayerSpeed per second of game
// time, and drawn smoothly between physics steps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/backend.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/player/figure_body.h"
#include "game/player/player_movement.h"
#include "game/run/game_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Counts the physics steps that really run, so a test can work out the expected distance from
// steps instead of assuming how many fit into a stretch of time.
struct StepCounter : Component {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class PlayerMovementTest : public ::testing::Test {
 protected:
  // The single step at the end lets the components start before a test body runs. GameStarted
  // stays false, so each test decides when the run begins, and tests read the counter as a
  // difference, not from zero.
  void SetUp() override {
    figure = world->CreateObject("Figure");
    movement = AddFigureBody(*figure);
    run = world->CreateObject("GameController")->AddComponent<GameController>();
    counter = world->CreateObject("Counter")->AddComponent<StepCounter>();
    world->Step();
  }
  // The position the physics steps move, as opposed to DrawnPosition(), which also changes between
  // steps.
  float z() const { return figure->transform().position().z; }

  test::HeadlessWorld world;
  GameObject* figure = nullptr;
  PlayerMovement* movement = nullptr;
  GameController* run = nullptr;
  StepCounter* counter = nullptr;
};

TEST_F(PlayerMovementTest, StartTakesTheRunSpeedAndMayMove) {
  EXPECT_FLOAT_EQ(movement->speed, 7.0f);
  EXPECT_TRUE(movement->canMove);
  EXPECT_TRUE(figure->CompareTag("Player"));
  EXPECT_NE(figure->GetComponent<Rigidbody>(), nullptr);
  EXPECT_NE(figure->GetComponent<BoxCollider>(), nullptr);
}

TEST_F(PlayerMovementTest, StandsBeforeTheFirstTapThenAdvancesSevenPerSecondOfGameTime) {
  world->RunFor(2);
  EXPECT_EQ(z(), 0);
  run->GameStarted = true;
  int before = counter->steps;
  world->RunFrames(60);
  int steps = counter->steps - before;
  // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s; at 0.14 units a step
  // that is 7 units.
  EXPECT_EQ(steps, 50);
  EXPECT_NEAR(z(), 7.0f * 0.02f * static_cast<float>(steps), 1e-4);
  // Sideways and up it never moves, whatever the figure's rotation.
  figure->transform().localRotation = Quat::Euler({0, 90, 0});
  // With a yaw of 90 degrees, movement along the figure's own forward axis would show up in x.
  world->RunFrames(30);
  EXPECT_EQ(figure->transform().position().x, 0);
  EXPECT_EQ(figure->transform().position().y, 0);
}

TEST_F(PlayerMovementTest, TenSecondsOfRunReachTheNoteOfTimeTen) {
  run->GameStarted = true;
  double start = Time::time();
  world->RunFor(10);
  ASSERT_NEAR(Time::time() - start, 10.0, 1e-6);
  EXPECT_NEAR(z(), 70.0f, 0.01f);
}

TEST_F(PlayerMovementTest, ASongOfMinutesEndsOnItsLastNote) {
  // 160 s of run: a position summed step by step in float precision ends ahead of the notes by
  // more than one step's distance.
  run->GameStarted = true;
  const int before = counter->steps;
  world->RunFor(160);
  const double expected = 7.0 * 0.02f * (counter->steps - before);
  // 160 s is about 8000 steps, or 1120 units; this guards against a run too short for rounding to
  // build up.
  ASSERT_GT(expected, 1100);
  EXPECT_NEAR(z(), expected, 0.002);
}

TEST_F(PlayerMovementTest, StandsStillWhileGameTimeIsFrozen) {
  run->GameStarted = true;
  world->RunFrames(20);
  float at = z();
  Vec3 drawn = movement->DrawnPosition();
  Time::SetTimeScale(0);
  world->RunFrames(120);
  EXPECT_EQ(z(), at);
  EXPECT_EQ(movement->DrawnPosition(), drawn);
  Time::SetTimeScale(1);
  world->RunFrames(10);
  EXPECT_GT(z(), at);
}

TEST_F(PlayerMovementTest, GameOverHoldsTheFigureUntilTheRevive) {
  run->GameStarted = true;
  world->RunFrames(30);
  run->IsGameOver = true;
  float at = z();
  world->RunFrames(60);
  EXPECT_EQ(z(), at);
  // Once held, the drawn position has settled exactly on the physics position, with no remainder
  // of a step left over.
  EXPECT_EQ(movement->DrawnPosition().z, at);
  run->IsGameOver = false;  // the revive
  world->RunFrames(60);
  // Sixty frames add just one second's 7 units: the second spent in game over is not caught up.
  EXPECT_NEAR(z(), at + 7.0f, 1e-3);
}

TEST_F(PlayerMovementTest, AtTheGoalItStopsForGood) {
  run->GameStarted = true;
  world->RunFrames(30);
  movement->canMove = false;
  float at = z();
  world->RunFrames(120);
  EXPECT_EQ(z(), at);
}

TEST_F(PlayerMovementTest, WithoutAControllerItStands) {
  run->GameStarted = true;
  // The fixture's run pointer dangles from here on, so it must not be used again in this test.
  world->DestroyImmediate(run->gameObject());
  ASSERT_EQ(GameController::Instance, nullptr);
  world->RunFrames(30);
  EXPECT_EQ(z(), 0);
}

TEST_F(PlayerMovementTest, MoveStepsOnceWithNoConditions) {
  // GameStarted is still false here, and the sideways direction shows that Move follows its
  // argument.
  movement->Move({1, 0, 0});
  EXPECT_NEAR(figure->transform().position().x, 7.0f * 0.02f, 1e-6);
}

TEST_F(PlayerMovementTest, TheDrawnPositionKeepsTimeBetweenStepsAndItsVisualFollows) {
  run->GameStarted = true;
  world->RunFrames(3);
  // Works back to the moment the drawn figure would have left zero, so a constant lag behind the
  // physics does not count as an error.
  double start = Time::time() - movement->DrawnPosition().z / 7.0;
  float last = movement->DrawnPosition().z;
  for (int i = 0; i < 90; ++i) {
    world->Step();
    float drawn = movement->DrawnPosition().z;
    // Where the figure would be with no steps at all: 7 x the game time it has run.
    EXPECT_NEAR(drawn, 7.0 * (Time::time() - start), 1e-3);
    // A frame covers about 0.117 units but a step 0.14, so showing raw step positions would give
    // strides of 0.14 with a standstill about every sixth frame.
    EXPECT_NEAR(drawn - last, 7.0f / 60.0f, 1e-3);  // even strides, frame after frame
    last = drawn;
    EXPECT_NEAR(movement->visual->position().z, drawn, 1e-4);
  }
}

TEST_F(PlayerMovementTest, APutBackFigureIsDrawnWhereItIsPut) {
  run->GameStarted = true;
  // 31 frames is not a whole number of steps, so the figure is put back while drawn between two of
  // them.
  world->RunFrames(31);
  figure->transform().SetPosition({0, 0, 2});
  // Read without stepping the world: the new place must show at once, not blended with the old
  // one.
  EXPECT_EQ(movement->DrawnPosition(), (Vec3{0, 0, 2}));
}

// Put somewhere else during a run (the tutorial's reset does this), the figure runs on from there,
// not from the distance it had summed before.
TEST_F(PlayerMovementTest, APutBackFigureRunsOnFromWhereItIsPut) {
  run->GameStarted = true;
  world->RunFor(3);
  ASSERT_NEAR(z(), 21.0f, 0.01f);
  figure->transform().SetPosition({0, 0, 2});
  const int before = counter->steps;
  world->RunFor(1);
  const int steps = counter->steps - before;
  EXPECT_NEAR(z(), 2.0f + 7.0f * 0.02f * static_cast<float>(steps), 1e-3);
  // Continuing from the old sum would end near 28, while running on from 2 ends near 9.
  EXPECT_LT(z(), 10.0f);
}

TEST(PlayerMovementFrameRate, MotionIsSmoothAtAnyFrameRate) {
  // At 30 fps a frame spans more than one step, at 144 several frames can share one, and at 47 the
  // two drift slowly against each other.
  for (double fps : {30.0, 144.0, 47.0}) {
    Input::Reset();
    HeadlessOptions options;
    options.frameSeconds = 1.0 / fps;
    World w(MakeHeadlessBackend(options));
    GameObject* figure = w.CreateObject("Figure");
    PlayerMovement* movement = AddFigureBody(*figure);
    auto* run = w.CreateObject("GameController")->AddComponent<GameController>();
    w.Step();
    run->GameStarted = true;
    w.RunFrames(2);
    double start = Time::time() - movement->DrawnPosition().z / 7.0;
    for (int i = 0; i < 100; ++i) {
      w.Step();
      EXPECT_NEAR(movement->DrawnPosition().z, 7.0 * (Time::time() - start), 2e-3) << fps << " fps, frame " << i;
    }
  }
}

}  // namespace
}  // namespace glyph

// The camera: follows the figure at the offset it found, and shakes within its rig.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/routine_runner.h"
#include "engine/world.h"
#include "game/player/camera_follow.h"
#include "game/player/camera_rig.h"
#include "game/player/camera_shake.h"
#include "game/player/figure_body.h"
#include "game/player/player_movement.h"
#include "game/run/game_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Runs a shake on its own component, as the game controller does with its own.
struct ShakeRunner : Component {
  // Has to be set before Run, which uses it without a null check.
  CameraShake* shake = nullptr;
  // The routine is started on this component and not on the camera, so it belongs to an object
  // that outlives the rig in the last test.
  void Run(float duration, float magnitude) { StartCoroutine(shake->Shake(duration, magnitude)); }
};

// The raw pointers refer to objects that live in the world; the fixture never frees them.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    figure = world->CreateObject("Figure");
    movement = AddFigureBody(*figure);
    run = world->CreateObject("GameController")->AddComponent<GameController>();
    rig = world->CreateObject("CameraRig");
    shake = BuildCameraRig(*rig);
    runner = world->CreateObject("Runner")->AddComponent<ShakeRunner>();
    runner->shake = shake;
  }
  // The local position is read because the shake moves the camera inside the rig, while following
  // moves the rig itself.
  Vec3 cameraLocal() const { return shake->transform().localPosition; }

  test::HeadlessWorld world;
  GameObject* figure = nullptr;
  PlayerMovement* movement = nullptr;
  GameController* run = nullptr;
  GameObject* rig = nullptr;
  CameraShake* shake = nullptr;
  ShakeRunner* runner = nullptr;
};

TEST_F(CameraTest, FindsTheFigureMeasuresTheOffsetOnceAndFollowsOnEveryAxis) {
  LogCapture log;
  // The figure is moved before the first frame, so the offset is measured from this place and not
  // from the origin.
  figure->transform().SetPosition({0.5f, 0, 1});
  world->RunFrames(3);
  auto* follow = rig->GetComponent<CameraFollow>();
  ASSERT_TRUE(follow->playerFound);
  EXPECT_EQ(log.Count(LogLevel::Info, "target found"), 1);
  // Figure minus rig: {0.5, 0, 1} - {0, 3.4, -6.5} = {0.5, -3.4, 7.5}.
  EXPECT_EQ(follow->Offset, (Vec3{0.5f, 0, 1} - Vec3{0, 3.4f, -6.5f}));
  Quat rotation = rig->transform().rotation();

  figure->transform().SetPosition({2, 1, 30});
  world->Step();
  // The offset is subtracted again: {2, 1, 30} - {0.5, -3.4, 7.5} = {1.5, 4.4, 22.5}. All three
  // axes follow, height included.
  EXPECT_EQ(rig->transform().position(), (Vec3{2, 1, 30}) - follow->Offset);
  EXPECT_EQ(rig->transform().rotation().w, rotation.w);  // keeps its own rotation
  EXPECT_EQ(log.Count(LogLevel::Info, "target found"), 1);
  EXPECT_EQ(Camera::main(), shake->GetComponent<Camera>());
}

TEST_F(CameraTest, FollowsTheFiguresSmoothDrawnPosition) {
  world->RunFrames(3);
  auto* follow = rig->GetComponent<CameraFollow>();
  run->GameStarted = true;
  for (int i = 0; i < 20; ++i) {
    world->Step();
    // Compared with the drawn position and not the transform's, in the same frame; a rig that
    // lagged by one step would fail once the figure moves.
    EXPECT_NEAR(rig->transform().position().z, movement->DrawnPosition().z - follow->Offset.z, 1e-5);
  }
}

// Does not use the fixture, because that one creates a figure in every test.
TEST(CameraWithoutFigure, StandsAndKeepsLooking) {
  test::HeadlessWorld world;
  GameObject* rig = world->CreateObject("CameraRig");
  BuildCameraRig(*rig);
  world->RunFrames(10);
  auto* follow = rig->GetComponent<CameraFollow>();
  EXPECT_FALSE(follow->playerFound);
  EXPECT_EQ(rig->transform().position(), (Vec3{0, 3.4f, -6.5f}));
  // The figure arrives late: it is found on the next frame.
  GameObject* figure = world->CreateObject("Figure");
  // The tag alone makes the object a target; it needs no figure body to be found.
  figure->tag = "Player";
  world->RunFrames(2);
  EXPECT_TRUE(follow->playerFound);
}

TEST_F(CameraTest, ShakeJumpsAmongTheFourOffsetsAndComesBackToRest) {
  world->RunFrames(3);
  Vec3 rest = cameraLocal();
  LogCapture log;
  runner->Run(0.3f, 0.2f);
  std::set<std::pair<float, float>> seen;
  // Forty frames last about 0.67 s, more than twice the shake, so the loop also sees the camera at
  // rest. The rest position passes the same checks.
  for (int i = 0; i < 40; ++i) {
    Vec3 p = cameraLocal();
    EXPECT_TRUE(p.x == 0 || p.x == -0.2f) << p.x;
    EXPECT_TRUE(p.y == 0 || p.y == -0.2f) << p.y;
    EXPECT_EQ(p.z, rest.z);
    seen.insert({p.x, p.y});
    world->Step();
  }
  // 0.3 s of game time at 1/60 s a frame (the last frame's sum may fall a hair short of 0.3).
  int frames = log.Count(LogLevel::Info, "Shaking");
  EXPECT_GE(frames, 18);
  EXPECT_LE(frames, 19);
  EXPECT_EQ(cameraLocal(), rest);
  // Two values on each axis make four places. Asking for three allows one of them not to turn up.
  EXPECT_GE(seen.size(), 3u);
}

TEST_F(CameraTest, ShakeStopsAtOnceWhenTheRunIsLostOrCleared) {
  for (int which = 0; which < 2; ++which) {
    // The first pass leaves IsGameOver set, which would end the second shake before GameCleared
    // could be tried.
    run->IsGameOver = run->GameCleared = false;
    world->RunFrames(3);
    Vec3 rest = cameraLocal();
    LogCapture log;
    // Five seconds is far longer than the frames run here, so only the flag can account for the
    // end of the shake.
    runner->Run(5.0f, 0.2f);
    world->RunFrames(5);
    (which == 0 ? run->IsGameOver : run->GameCleared) = true;
    // Counted before the step that sees the flag, so even that step must not log another shake.
    int before = log.Count(LogLevel::Info, "Shaking");
    world->Step();
    EXPECT_EQ(cameraLocal(), rest);
    world->RunFrames(5);
    EXPECT_EQ(log.Count(LogLevel::Info, "Shaking"), before);
    EXPECT_EQ(cameraLocal(), rest);
  }
}

TEST_F(CameraTest, ShakeCountsGameTimeSoAPauseHoldsIt) {
  world->RunFrames(3);
  Vec3 rest = cameraLocal();
  // 0.3 s is about 18 frames. Five run before the pause and the other 13 or so fit into the 20
  // after it.
  runner->Run(0.3f, 0.2f);
  world->RunFrames(5);
  Time::SetTimeScale(0);
  world->RunFrames(60);
  // A second of real time has gone by, no game time: the shake is not over yet.
  EXPECT_EQ(world->routines().runningCount(), 1u);
  Time::SetTimeScale(1);
  world->RunFrames(20);
  EXPECT_EQ(world->routines().runningCount(), 0u);
  EXPECT_EQ(cameraLocal(), rest);
}

TEST_F(CameraTest, ACameraGoneMidShakeEndsTheShakeQuietly) {
  world->RunFrames(3);
  runner->Run(1.0f, 0.2f);
  world->Step();
  // The camera goes while the routine is waiting between two steps. On its next turn the routine
  // has to find that out and finish without touching the camera.
  world->DestroyImmediate(rig);
  world->RunFrames(5);
  EXPECT_EQ(world->routines().runningCount(), 0u);
}

}  // namespace
}  // namespace glyph

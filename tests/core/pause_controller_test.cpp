// Pausing and resuming through the time scale, and the silent freeze of a cleared song.
#include <gtest/gtest.h>

#include "engine/time.h"
#include "game/core/pause_controller.h"
#include "tests/support/fake_run_state.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Checks that PauseGame is a toggle: one call stops time, shows the panel and raises OnAudioPaused
// with true, and the next undoes it. FreezeTime and UnFreezeTime move the same time scale without
// raising the event or reporting a pause. SetUp steps the world once, so tests meet a controller
// that has already started.
class PauseControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    token = PauseController::OnAudioPaused.Add([this](bool p) { raised.push_back(p); });
    GameObject* o = world->CreateObject("Controller");
    panel = world->CreateObject("PausePanel");
    panel->SetActive(false);
    pause = o->AddComponent<PauseController>();
    pause->PausePanel = panel;
    world->Step();
  }
  // The event belongs to the class and outlives the fixture; a listener left behind would write
  // into a destroyed vector when a later test pauses.
  void TearDown() override { PauseController::OnAudioPaused.Remove(token); }

  test::HeadlessWorld world;
  PauseController* pause = nullptr;
  GameObject* panel = nullptr;
  std::vector<bool> raised;
  Event<bool>::Token token = 0;
};

TEST_F(PauseControllerTest, StartLetsTimeRun) {
  // The fixture's controller had its first step in SetUp, so it is the second one's start that
  // brings the scale from 0 back to 1.
  Time::SetTimeScale(0);
  GameObject* o = world->CreateObject("Second");
  o->AddComponent<PauseController>();
  world->Step();
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(PauseControllerTest, PausingTwiceRestoresTimeAndRaisesTrueThenFalse) {
  pause->PauseGame();
  EXPECT_TRUE(pause->IS_PAUSED());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0);
  const double before = Time::time();
  world->RunFrames(5);
  EXPECT_EQ(Time::time(), before);  // game time stands still
  pause->PauseGame();
  EXPECT_FALSE(pause->IS_PAUSED());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

TEST_F(PauseControllerTest, FreezeAndUnfreezeAreSilent) {
  pause->FreezeTime();
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(pause->IS_PAUSED());
  pause->UnFreezeTime();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(pause->IS_PAUSED());
  EXPECT_TRUE(raised.empty());
}

// With a run in the world, the resume event depends on GameStarted: a started run gives {true,
// false}, a waiting one {true} alone.
TEST_F(PauseControllerTest, ResumeOfAStartedRunLetsTheSongGoOn) {
  GameObject* o = world->CreateObject("Run");
  auto* run = o->AddComponent<test::FakeRunState>();
  world->Step();
  run->GameStarted = true;
  pause->PauseGame();
  pause->PauseGame();
  EXPECT_EQ(raised, (std::vector<bool>{true, false}));
  // Before the first tap there is no song to resume.
  run->GameStarted = false;
  raised.clear();
  pause->PauseGame();
  pause->PauseGame();
  EXPECT_EQ(raised, (std::vector<bool>{true}));
}

}  // namespace
}  // namespace glyph

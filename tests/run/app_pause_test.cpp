// The run's answer to the app pause notice: its controller pauses a running run through its pause.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/time.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// The app pause notice (the window lost its focus or was minimised) pauses a running run and only
// a running one; coming back does not resume it.
TEST(AppPause, TheNoticePausesARunningRunAndTheReturnLeavesItPaused) {
  struct Case {
    const char* what;
    bool started, gameOver, alreadyPaused;
    bool pausedAfter;
  };
  const Case cases[] = {
      {"running", true, false, false, true},
      {"waiting for the first tap", false, false, false, false},
      {"at game over", true, true, false, false},
      {"paused already: it stays paused, not toggled", true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::HeadlessWorld world;
    GameObject* o = world->CreateObject("GameController");
    auto* run = o->AddComponent<GameController>();
    auto* pause = o->AddComponent<PauseController>();
    run->pauseController = pause;
    world->Step();
    run->GameStarted = c.started;
    run->IsGameOver = c.gameOver;
    if (c.alreadyPaused) pause->PauseGame();
    Input::QueueAppPause(true);
    world->Step();
    EXPECT_EQ(pause->IS_PAUSED(), c.pausedAfter);
    Input::QueueAppPause(false);
    world->Step();
    EXPECT_EQ(pause->IS_PAUSED(), c.pausedAfter);
    EXPECT_EQ(Time::timeScale(), c.pausedAfter ? 0.0f : 1.0f);
  }
}

}  // namespace
}  // namespace glyph

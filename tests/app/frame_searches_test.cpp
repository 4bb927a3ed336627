// No search of the world runs every frame of a run: a search (Find, FindWithTag, FindObjectsOfType...)
// walks every object of the level, so one made every frame makes a frame cost what is in the song
// rather than what is near the figure. Running, and paused with the song silent, the frames read
// kept lists and kept references; what searches is a new object's first look for the figure.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/display/run_hud.h"
#include "game/road/beat_pulse.h"
#include "game/road/road_renderer.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class FrameSearchTest : public test::AppTest {
 protected:
  struct Count {
    uint64_t searches = 0, frames = 0;
  };
  // The searches made by `seconds` of the run's frames.
  Count SearchesOver(RunSimulation& sim, double seconds) {
    Count c;
    const uint64_t before = sim.world().searches();
    const double end = sim.runSeconds() + seconds;
    for (; sim.runSeconds() < end && !sim.finished(); ++c.frames) sim.Step();
    c.searches = sim.world().searches() - before;
    return c;
  }
  // Far fewer searches than frames: none is made every frame (nor every few).
  static void ExpectNoSearchEveryFrame(const Count& c, const char* phase) {
    EXPECT_GT(c.frames, 100u) << phase;
    EXPECT_LT(c.searches * 10, c.frames) << phase << ": " << c.searches << " searches in " << c.frames << " frames";
  }
  void Press(RunSimulation& sim, KeyCode key) {
    Input::QueueKeyDown(key);
    sim.Step();
    Input::QueueKeyUp(key);
    sim.Step();
  }
};

TEST_F(FrameSearchTest, NoSearchRunsEveryFrameRunningOrPaused) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  ASSERT_TRUE(sim);
  GameController* run = sim->parts().hud.controller;
  PauseController* pause = sim->parts().hud.pause;
  ASSERT_NE(pause, nullptr);
  while (!run->GameStarted) sim->Step();
  SearchesOver(*sim, 2);  // the first frames' starts are behind
  ExpectNoSearchEveryFrame(SearchesOver(*sim, 6), "running");

  Press(*sim, KeyCode::P);
  ASSERT_TRUE(pause->IS_PAUSED());
  SearchesOver(*sim, 0.5);  // the pause panel is shown
  ExpectNoSearchEveryFrame(SearchesOver(*sim, 3), "paused");
  Press(*sim, KeyCode::P);
  ASSERT_FALSE(pause->IS_PAUSED());
  SearchesOver(*sim, 4);  // the countdown back into the run
  ExpectNoSearchEveryFrame(SearchesOver(*sim, 4), "running again");

  // The pulse still reaches the road it no longer searches for.
  auto* pulse = sim->world().FindObjectOfType<BeatPulse>();
  ASSERT_NE(pulse, nullptr);
  int roads = 0;
  for (RoadRenderer* road : sim->world().FindObjectsOfType<RoadRenderer>()) {
    EXPECT_EQ(road->beat, pulse->level());
    ++roads;
  }
  EXPECT_GT(roads, 0);
}

}  // namespace
}  // namespace glyph

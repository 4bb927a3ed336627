// The game's frames with the sprites that did not move drawn from the frame before are the frames a
// whole build makes, pixel for pixel: through a run, and on the game-over screen where the panel
// stands over a road whose last obstacle still tumbles.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/sdl/sdl_painter.h"
#include "engine/render.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class FrameReuseTest : public test::AppTest {};

DrawList Build(World& world, bool reuse) {
  SetDrawReuse(reuse);
  DrawList frame;
  frame.size = {1280, 720};
  BuildFrame(world, frame);
  SetDrawReuse(true);
  return frame;
}

std::vector<uint8_t> Pixels(const DrawList& frame) {
  int w = 0, h = 0;
  auto pixels = PaintToPixels(frame, w, h);
  EXPECT_TRUE(pixels.ok());
  return pixels.ok() ? *pixels : std::vector<uint8_t>{};
}

TEST_F(FrameReuseTest, TheRunAndTheGameOverScreenAreTheWholeBuildsFrames) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll);
  ASSERT_TRUE(sim);
  int differing = 0, frames = 0;
  std::string first;
  const auto check = [&](const char* where) {
    const DrawList reused = Build(sim->world(), true), whole = Build(sim->world(), false);
    ++frames;
    if (Fingerprint(reused) != Fingerprint(whole) && differing++ == 0)
      first = std::string(where) + " at " + std::to_string(sim->runSeconds()) + " s";
  };
  for (int i = 0; i < 60 * 120 && !sim->finished(); ++i) {
    sim->Step();
    if (i % 7 == 0) check("the run");
  }
  ASSERT_TRUE(sim->finished());
  for (int i = 0; i < 180; ++i) {
    sim->world().Step();
    check("game over");
  }

  EXPECT_EQ(differing, 0) << "of " << frames << " frames, first " << first;
  const DrawList reused = Build(sim->world(), true);
  EXPECT_EQ(Pixels(reused), Pixels(Build(sim->world(), false)));
}

}  // namespace
}  // namespace glyph

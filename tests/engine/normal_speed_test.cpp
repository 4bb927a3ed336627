// The normal speed: a time scale of 1 stands for it, so a game slowed to 75 % stays at 75 % through
// a pause and its resume, and game time advances at that share of real time.
#include <gtest/gtest.h>

#include "engine/time.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

TEST(NormalSpeed, ATimeScaleOfOneStandsForTheNormalSpeed) {
  test::HeadlessWorld world;
  Time::SetTimeScale(0.5f);  // a slow motion under way keeps its share of the new speed
  Time::SetNormalSpeed(0.75f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.375f);
  Time::SetTimeScale(0);  // a pause stops the game
  EXPECT_EQ(Time::timeScale(), 0);
  Time::SetTimeScale(1);  // its resume returns to the normal speed, not to full speed
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.75f);
  const double game = Time::time(), real = Time::unscaledTime();
  world->RunFrames(60);
  EXPECT_NEAR((Time::time() - game) / (Time::unscaledTime() - real), 0.75, 1e-6);
  Time::SetNormalSpeed(1);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
  Time::SetNormalSpeed(0);  // no speed at all is no normal speed: full speed
  EXPECT_FLOAT_EQ(Time::normalSpeed(), 1);
}

}  // namespace
}  // namespace glyph

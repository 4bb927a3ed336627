// The calibration screen: taps that come 80 ms after each beat store an offset of 80 ms (within a
// frame); the median ignores stray taps; too few taps store nothing.
#include <gtest/gtest.h>

#include "engine/input.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/core/player_options.h"
#include "game/shell/calibration.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

TEST(Calibration, TapsEightyMillisecondsLateStoreAnOffsetOfEightyMilliseconds) {
  test::HeadlessWorld world;
  SceneManager::Register(CalibrationSceneDefinition());
  ASSERT_TRUE(world->scenes().LoadSceneNow(kCalibrationScene));
  world->Step();  // the screen starts its clicks
  auto* calibration = world->FindObjectOfType<CalibrationController>();
  ASSERT_NE(calibration, nullptr);
  const double start = Time::unscaledTime();
  const double frame = 1.0 / 60;
  int next = 0;
  while (!calibration->finished() && Time::unscaledTime() - start < 20) {
    // A press lands at the next frame: queue it when that frame reaches the beat + 80 ms.
    const double due = (calibration->countIn + next) * calibration->beatSeconds + 0.080;
    const double nextFrame = Time::unscaledTime() - start + frame;
    if (next < calibration->beats && nextFrame >= due) {
      Input::QueuePointerDown({640, 360});
      ++next;
    } else {
      Input::QueuePointerUp({640, 360});
    }
    world->Step();
  }
  ASSERT_TRUE(calibration->finished());
  EXPECT_EQ(calibration->taps().size(), 10u);
  EXPECT_NEAR(AudioOffsetMs(), 80, 1000 * frame);
  SceneManager::ClearRegistry();
}

TEST(Calibration, TheMedianOfTheTapsNearTheBeats) {
  struct Case {
    const char* what;
    std::vector<double> taps;  // seconds from the first beat to tap
    std::optional<double> expected;
  };
  const Case cases[] = {
      {"all late alike", {0.08, 1.08, 2.08, 3.08, 4.08}, 0.08},
      {"early", {-0.05, 0.95, 1.95, 2.95, 3.95, 4.95}, -0.05},
      {"a stray tap far off and one outside the beats", {0.1, 1.1, 1.5, 2.1, 3.1, 4.1, 30.0}, 0.1},
      {"even count: the middle two", {0.02, 1.04, 2.06, 3.08, 4.10, 5.12}, 0.07},
      {"too few taps", {0.08, 1.08}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto median = MedianOffset(c.taps, 0.0, 1.0, 10, 0.3);
    ASSERT_EQ(median.has_value(), c.expected.has_value());
    if (median) {
      EXPECT_NEAR(*median, *c.expected, 1e-9);
    }
  }
}

}  // namespace
}  // namespace glyph

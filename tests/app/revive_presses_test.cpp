// The simulator's bot at the revive offer, on the game's real ad network: it presses REVIVE once
// for each video, as a player would, and the video's opening delay brings no failed show.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/ui.h"
#include "game/app/run_dresser.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

using RevivePressesTest = test::AppTest;

TEST_F(RevivePressesTest, TheBotPressesReviveOncePerVideoAndNoShowFails) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll, RevivePolicy::Always);
  ASSERT_TRUE(sim);
  int presses = 0;
  ASSERT_NE(sim->parts().hud.reviveButton, nullptr);
  sim->parts().hud.reviveButton->onClick.Add([&] { ++presses; });
  LogCapture log;
  ASSERT_TRUE(sim->RunToEnd());
  const SimulationReport r = sim->Report();
  ASSERT_GE(r.revives, 2);
  EXPECT_EQ(r.rewarded_shown, r.revives);
  EXPECT_EQ(presses, r.revives);
  EXPECT_EQ(log.Count(LogLevel::Info, "No rewarded video to show"), 0);
  EXPECT_EQ(log.Count(LogLevel::Info, "no rewarded video available"), 0);
}

}  // namespace
}  // namespace glyph

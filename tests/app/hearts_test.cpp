// The hearts at the top right show the run's lives at every moment of a whole run that loses them
// again and again and takes every revive: three again from the moment a revive is granted (the
// prompt says "Three fresh lives" over them), one fewer at each hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/run/game_controller.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class HeartsTest : public test::AppTest {};

// The hearts the player sees: heart images that draw (enabled, in an active branch, not clear),
// with their glow in the same state.
int HeartsOnScreen(const GameController& run) {
  int hearts = 0;
  for (Image* heart : run.DisplayedLives) {
    const bool drawn = heart && heart->isActiveAndEnabled() && heart->color.a > 0.05f;
    Transform* glow = heart ? heart->transform().Find("HeartGlow") : nullptr;
    Image* glowImage = glow ? glow->gameObject()->GetComponent<Image>() : nullptr;
    EXPECT_EQ(glowImage && glowImage->isActiveAndEnabled(), drawn) << "a heart and its glow differ";
    hearts += drawn ? 1 : 0;
  }
  return hearts;
}

TEST_F(HeartsTest, TheHeartsShowTheLivesOfTheRunThroughEveryHitAndRevive) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll, RevivePolicy::Always);
  ASSERT_TRUE(sim);
  GameController* run = sim->parts().hud.controller;
  int revivesSeen = 0, lastRevives = 0, mismatches = 0;
  std::string firstMismatch;
  while (!sim->finished() && sim->runSeconds() < 80) {
    sim->Step();
    const int shown = HeartsOnScreen(*run);
    const int lives = run->IsWaitingForRevive() ? GameConstants::StartingLives : std::clamp(run->LIVES(), 0, GameConstants::StartingLives);
    if (shown != lives && mismatches++ == 0)
      firstMismatch = "at " + std::to_string(sim->runSeconds()) + " s: " + std::to_string(shown) +
                      " hearts for " + std::to_string(lives) + " lives";
    if (run->revivesUsed != lastRevives) {
      lastRevives = run->revivesUsed;
      ++revivesSeen;
      EXPECT_EQ(HeartsOnScreen(*run), 3) << "right after revive " << revivesSeen;
    }
  }
  EXPECT_GE(revivesSeen, 2);
  EXPECT_EQ(mismatches, 0) << firstMismatch;
}

}  // namespace
}  // namespace glyph

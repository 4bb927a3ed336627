// What a player sees and hears at each gate of a real run: a pass sounds and bursts, a miss says
// "MISS" at the gate, the drawing panel shows the next gate's shape as the gate shows it, and the
// nearest gate stands out from the ones behind it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/particles.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/app/run_dresser.h"
#include "game/obstacles/enemy_tag.h"
#include "game/obstacles/gates_ahead.h"
#include "game/pictures/cue_marks.h"
#include "game/pictures/shape_sprites.h"
#include "game/player/contact_mark.h"
#include "game/player/drawing_controller.h"
#include "game/player/next_gate_hint.h"
#include "game/player/player_controller.h"
#include "game/road/beat_pulse.h"
#include "game/road/road_renderer.h"
#include "game/shell/audio_manager.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class GateFeedbackTest : public test::AppTest {
 protected:
  void StepFor(RunSimulation& sim, double seconds) {
    const double end = sim.runSeconds() + seconds;
    while (sim.runSeconds() < end && !sim.finished()) sim.Step();
  }
};

TEST_F(GateFeedbackTest, EveryPassSoundsAndBurstsOutOfTheGate) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  ASSERT_TRUE(sim);
  ASSERT_NE(AudioManager::Instance, nullptr);
  const int before = AudioManager::Instance->PlayCount("pass");
  StepFor(*sim, 20);
  PlayerController* player = sim->parts().player;
  EXPECT_GT(player->contacts.passed, 3);
  EXPECT_EQ(AudioManager::Instance->PlayCount("pass") - before, player->contacts.passed);
  int bursts = 0;
  for (ParticleSystem* p : sim->world().FindObjectsOfType<ParticleSystem>(true)) bursts += p->burstCount >= 40 ? 1 : 0;
  EXPECT_GE(bursts, 1);  // the pass burst's pool
}

TEST_F(GateFeedbackTest, AMissSaysMissAtTheGateAndThenClears) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll);
  ASSERT_TRUE(sim);
  PlayerController* player = sim->parts().player;
  while (player->contacts.hit == 0 && sim->runSeconds() < 30) sim->Step();
  ASSERT_EQ(player->contacts.hit, 1);
  ContactMark* mark = player->mark;
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(mark->word, nullptr);
  EXPECT_FALSE(mark->pass());
  EXPECT_TRUE(mark->word->enabled());
  EXPECT_EQ(mark->word->sprite.name, kCueMissWord);
  StepFor(*sim, 1.0);
  EXPECT_FALSE(mark->word->enabled());
}

class NextGateTest : public test::AppTest, public ::testing::WithParamInterface<LEVEL_OBSTACLES> {};

TEST_P(NextGateTest, ThePanelShowsTheNearestGatesShapeAndThatGateStandsOut) {
  auto sim = Start("Level01", GetParam(), BotKind::Perfect);
  ASSERT_TRUE(sim);
  auto* hint = sim->parts().panel->GetComponent<NextGateHint>();
  ASSERT_NE(hint, nullptr);
  int checked = 0;
  for (double at : {3.0, 9.0, 15.0, 30.0}) {
    while (sim->runSeconds() < at) sim->Step();
    const float z = sim->parts().player->transform().position().z;
    // The nearest gate not yet met, found the long way.
    GameObject* nearest = nullptr;
    GameObject* second = nullptr;
    for (GameObject* o : sim->world().FindGameObjectsWithTag("Obstacle")) {
      auto* tag = o->GetComponent<EnemyTag>();
      const float oz = o->transform().position().z;
      if (!tag || IsCoin(tag->Shape) || oz + 0.5f < z) continue;
      if (!nearest || oz < nearest->transform().position().z) {
        second = nearest;
        nearest = o;
      } else if (!second || oz < second->transform().position().z) {
        second = o;
      }
    }
    ASSERT_NE(nearest, nullptr);
    SCOPED_TRACE("at " + std::to_string(at) + " s");
    EXPECT_EQ(hint->gate(), nearest);
    EXPECT_TRUE(hint->card->activeInHierarchy());
    const SHAPE shape = nearest->GetComponent<EnemyTag>()->Shape;
    const std::string expected =
        GetParam() == LEVEL_OBSTACLES::PATTERN ? ShapePatternSprite(shape) : ShapeGlyphSprite(shape);
    EXPECT_EQ(hint->picture->sprite.name, expected);
    EXPECT_EQ(GateShapeRenderer(*nearest)->color.a, 1.0f);
    if (second && second->transform().position().z > nearest->transform().position().z) {
      EXPECT_LT(GateShapeRenderer(*second)->color.a, 0.5f);
    }
    ++checked;
  }
  EXPECT_EQ(checked, 4);
}

INSTANTIATE_TEST_SUITE_P(Modes, NextGateTest, ::testing::Values(LEVEL_OBSTACLES::PANEL, LEVEL_OBSTACLES::PATTERN),
                         [](const ::testing::TestParamInfo<LEVEL_OBSTACLES>& info) {
                           return std::string(ToString(info.param));
                         });

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

// The road lights up on the song's beats, as heard: right after the playing song passes a beat of
// its tempo map the road is lit, half a beat later it is nearly dark again.
TEST_F(GateFeedbackTest, TheRoadPulsesOnTheBeatsOfThePlayingSong) {
  auto sim = Start("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect);
  ASSERT_TRUE(sim);
  auto* pulse = sim->world().FindObjectOfType<BeatPulse>();
  ASSERT_NE(pulse, nullptr);
  ASSERT_GT(pulse->beats.size(), 100u);
  const double beat = pulse->beats[1] - pulse->beats[0];
  int lit = 0, dark = 0;
  while (sim->runSeconds() < 12) {
    sim->Step();
    const double now = sim->songSeconds();  // the mixer's position, a device block at a time
    if (now < 2) continue;
    const double phase = std::fmod(now, beat);  // a steady tempo: beats every `beat` seconds
    if (phase > 0.03 && phase < 0.06) {
      EXPECT_GT(pulse->level(), 0.5f) << now;
      ++lit;
    } else if (std::fabs(phase - beat / 2) < 0.02) {
      EXPECT_LT(pulse->level(), 0.3f) << now;
      ++dark;
    }
    for (RoadRenderer* road : sim->world().FindObjectsOfType<RoadRenderer>()) ASSERT_EQ(road->beat, pulse->level());
  }
  EXPECT_GT(lit, 5);
  EXPECT_GT(dark, 5);
}

}  // namespace
}  // namespace glyph

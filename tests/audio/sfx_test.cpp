// The synthesized sound effects and the scene's effect player following the drawing panel.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio.h"
#include "game/audio/sfx.h"
#include "game/audio/sfx_player.h"
#include "game/player/drawing_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

TEST(SoundEffects, EachIsAShortCleanStereoClip) {
  for (int i = 0; i < kSoundEffectCount; ++i) {
    auto effect = static_cast<SoundEffect>(i);
    auto clip = SynthesizeSoundEffect(effect);
    ASSERT_NE(clip, nullptr);
    SCOPED_TRACE(clip->name);
    EXPECT_EQ(clip->name, SoundEffectClipName(effect));
    EXPECT_EQ(clip->channels, 2);
    EXPECT_GT(clip->length(), 0.15);
    EXPECT_LT(clip->length(), 2.0);
    float peak = 0;
    for (float v : clip->samples) peak = std::max(peak, std::fabs(v));
    EXPECT_NEAR(peak, 0.7f, 0.01f);
    // Silent at both ends: no click when it starts or stops.
    EXPECT_EQ(clip->samples.front(), 0.0f);
    EXPECT_LT(std::fabs(clip->samples.back()), 1e-3f);
  }
  EXPECT_NE(SynthesizeSoundEffect(SoundEffect::Correct)->samples, SynthesizeSoundEffect(SoundEffect::Wrong)->samples);
}

TEST(SoundEffects, RegisteredByName) {
  RegisterSoundEffects();
  for (const char* name : {"sfx_correct", "sfx_wrong", "sfx_coin", "sfx_hit", "sfx_clear"}) {
    EXPECT_NE(AudioClip::Find(name), nullptr) << name;
  }
}

TEST(SoundEffects, PatternChecksSoundCorrectOrWrongButATapIsSilent) {
  test::HeadlessWorld world;
  GameObject* panel = world->CreateObject("Panel");
  auto* drawing = panel->AddComponent<DrawingController>();
  auto* player = world->CreateObject("Sounds")->AddComponent<SoundEffectPlayer>();
  world->Step();
  const auto played = [player](SoundEffect e) { return player->played[static_cast<int>(e)]; };

  DrawingController::OnPatterCheck.Raise();  // a tap: no dot was visited
  EXPECT_EQ(played(SoundEffect::Wrong), 0);

  drawing->values = {1, 5};
  world->Step();
  drawing->values.clear();
  DrawingController::OnPatterCheck.Raise();  // dots that match nothing
  EXPECT_EQ(played(SoundEffect::Wrong), 1);

  drawing->values = {1, 4, 7};
  world->Step();
  drawing->values.clear();
  DrawingController::OnShapeChanged.Raise(SHAPE::VERTICAL_LINE);
  DrawingController::OnPatterCheck.Raise();
  EXPECT_EQ(played(SoundEffect::Correct), 1);
  EXPECT_EQ(played(SoundEffect::Wrong), 1);

  SoundEffectPlayer::Play(SoundEffect::Coin);
  EXPECT_EQ(played(SoundEffect::Coin), 1);
}

}  // namespace
}  // namespace glyph

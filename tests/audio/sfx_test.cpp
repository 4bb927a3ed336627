// The synthesized sound effects, and the drawing panel asking for "correct" and "wrong".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio.h"
#include "game/audio/sfx.h"
#include "game/core/patterns.h"
#include "game/shell/audio_manager.h"
#include "game/player/drawing_controller.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Walks the enum by casting each index below kSoundEffectCount, so an effect added within that
// count is held to the same format, length, loudness and silence rules with no change here.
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
    // The peak is taken over the samples of both channels and by magnitude, so a trough of -0.7
    // counts as much as a crest of 0.7.
    EXPECT_NEAR(peak, 0.7f, 0.01f);
    // Silent at both ends: no click when it starts or stops.
    EXPECT_EQ(clip->samples.front(), 0.0f);
    // The start must be exactly zero, while the end may keep a remainder below 0.001, as a fading
    // tail gets close to zero without having to reach it.
    EXPECT_LT(std::fabs(clip->samples.back()), 1e-3f);
  }
  EXPECT_NE(SynthesizeSoundEffect(SoundEffect::Correct)->samples, SynthesizeSoundEffect(SoundEffect::Wrong)->samples);
}

// Each effect played by its name sounds on both channels alike, through the clip and the mix.
TEST(SoundEffects, EachSoundsOnBothChannels) {
  test::HeadlessWorld world;
  GameObject* host = world->Instantiate([](GameObject& o) { AddGameSounds(*o.AddComponent<AudioManager>()); }, nullptr, "AudioManager");
  auto* sounds = host->GetComponent<AudioManager>();
  for (const Sound& sound : sounds->sounds()) {
    SCOPED_TRACE(sound.name);
    ASSERT_NE(sound.clip, nullptr);
    // The mixer is one shared instance: a voice still sounding from the previous pass would be
    // added into this sound's output and spoil the comparison.
    AudioMixer::Instance().StopAll();
    sounds->Pay(sound.name);
    const int frames = static_cast<int>(sound.clip->frames());
    // Samples are interleaved, left then right, so a stereo clip of 1000 frames needs 2000 floats.
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    AudioMixer::Instance().Mix(out.data(), frames, sound.clip->sampleRate, 0);
    for (const std::vector<float>* samples : {&sound.clip->samples, &out}) {
      double energy[2] = {0, 0}, peak[2] = {0, 0};
      for (size_t i = 0; i < samples->size(); ++i) {
        const double v = (*samples)[i];
        energy[i % 2] += v * v;
        peak[i % 2] = std::max(peak[i % 2], std::fabs(v));
      }
      const double left = std::sqrt(energy[0] / frames), right = std::sqrt(energy[1] / frames);
      // Checked first because the tolerances below scale with the left channel: two silent
      // channels would otherwise count as equal.
      EXPECT_GT(left, 1e-3);
      EXPECT_NEAR(right, left, left * 0.01);
      EXPECT_NEAR(peak[1], peak[0], peak[0] * 0.01);
    }
  }
  AudioMixer::Instance().StopAll();
}

TEST(SoundEffects, RegisteredByName) {
  RegisterSoundEffects();
  for (const char* name : {"sfx_correct", "sfx_wrong", "sfx_coin", "sfx_hit", "sfx_clear", "sfx_pass"}) {
    EXPECT_NE(AudioClip::Find(name), nullptr) << name;
  }
}

TEST(SoundEffects, PatternChecksSoundCorrectOrWrongButATapIsSilent) {
  test::HeadlessWorld world;
  auto* drawing = world->CreateObject("Panel")->AddComponent<DrawingController>();
  drawing->PosibleCombinations = DefaultPatterns();
  GameObject* host = world->Instantiate([](GameObject& o) { AddGameSounds(*o.AddComponent<AudioManager>()); }, nullptr, "AudioManager");
  auto* sounds = host->GetComponent<AudioManager>();
  world->Step();

  drawing->CheckForPattern();  // a tap: no dot was visited
  EXPECT_EQ(sounds->PlayCount("wrong"), 0);
  EXPECT_EQ(sounds->PlayCount("correct"), 0);

  drawing->values = {1, 5};
  drawing->CheckForPattern();  // dots that match nothing
  EXPECT_EQ(sounds->PlayCount("wrong"), 1);

  // Empties the list so that dots 1 and 5 cannot join the next pattern; the match is on the exact
  // set of dots.
  drawing->values.clear();
  // CODE holds its dots as digit characters, so '7' - '0' gives dot 7.
  for (char digit : DefaultPatterns().front().CODE) drawing->values.push_back(digit - '0');
  drawing->CheckForPattern();  // a known pattern
  EXPECT_EQ(sounds->PlayCount("correct"), 1);
  // Counts add up over the test: still 1 means that the match played no "wrong" of its own.
  EXPECT_EQ(sounds->PlayCount("wrong"), 1);
}

}  // namespace
}  // namespace glyph

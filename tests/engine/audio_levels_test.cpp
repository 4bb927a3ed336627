// The loudness measures and the limiter that keeps the mix under its ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_levels.h"

namespace glyph {
namespace {

// Makes interleaved stereo with the same 440 Hz sample on both channels, two floats per frame:
// 0.02 s at 44100 gives 882 frames, 1764 floats. Callers halve size() because Process takes
// frames.
std::vector<float> Sine(double amplitude, double seconds, int rate = 44100) {
  std::vector<float> out(static_cast<size_t>(seconds * rate) * 2);
  for (size_t i = 0; i < out.size() / 2; ++i)
    out[2 * i] = out[2 * i + 1] = static_cast<float>(amplitude * std::sin(6.283185307 * 440.0 * static_cast<double>(i) / rate));
  return out;
}

TEST(AudioLevels, ASineReadsThreeDecibelsUnderItsPeak) {
  auto s = Sine(0.5, 1);
  EXPECT_NEAR(PeakDb(s), AmplitudeToDb(0.5), 0.01);
  // A sine's RMS is its peak over the square root of 2, 3.01 dB lower. One second holds 440 whole
  // cycles, so no partial cycle skews the mean.
  EXPECT_NEAR(RmsDb(s), AmplitudeToDb(0.5) - 3.01, 0.05);
  EXPECT_TRUE(std::isinf(RmsDb(std::vector<float>(100, 0.0f))));
}

TEST(AudioLevels, TheLoudestWindowOfAShortSoundIgnoresItsSilence) {
  auto s = Sine(0.5, 0.2);
  s.resize(s.size() * 10, 0.0f);  // 0.2 s of tone, then 1.8 s of silence
  // The same energy over ten times the length has a mean power 10 dB lower, so the whole reads
  // about 13 dB under the peak.
  EXPECT_LT(RmsDb(s), AmplitudeToDb(0.5) - 12);
  EXPECT_NEAR(LoudestWindowDb(s, 44100, 2), AmplitudeToDb(0.5) - 3.01, 0.1);
}

TEST(AudioLevels, TheLimiterHoldsTheCeilingAndRecoversAfter) {
  PeakLimiter limiter(-1.0, 0.05);
  auto loud = Sine(1.6, 0.5);
  limiter.Process(loud.data(), static_cast<int>(loud.size() / 2), 44100);
  float peak = 0;
  for (float v : loud) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, limiter.ceiling() * 1.0001f);
  // The floor catches a limiter that meets the ceiling by turning the sound down too far.
  EXPECT_GT(peak, limiter.ceiling() * 0.98f);
  // Quiet music after the loud moment comes back to full gain, untouched.
  auto quiet = Sine(0.2, 1.0);
  const std::vector<float> before = quiet;
  // The same limiter goes on, so this block starts with the gain the loud one left.
  limiter.Process(quiet.data(), static_cast<int>(quiet.size() / 2), 44100);
  // The last sample is only about -0.0125, so this tolerance would pass a gain of 0.993; the gain
  // check below is the stricter one.
  EXPECT_NEAR(quiet.back(), before.back(), 1e-4);
  EXPECT_GT(limiter.gain(), 0.999f);
}

TEST(AudioLevels, TheBlockPeakIsTheLargestMagnitudeAtAnyLengthAndAlignment) {
  std::vector<float> samples(41);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.01f * static_cast<float>(i % 7) * (i % 2 ? -1.0f : 1.0f);
  for (size_t first = 0; first < 4; ++first) {
    // Counts start at 0: an empty block must give a peak of 0.
    for (size_t count = 0; first + count <= samples.size(); ++count) {
      std::vector<float> block(samples.begin() + static_cast<long>(first), samples.begin() + static_cast<long>(first + count));
      if (count > 0) block[count / 2] = -0.75f;  // the loudest, negative, anywhere in the block
      float expected = 0;
      for (float v : block) expected = std::max(expected, std::fabs(v));
      EXPECT_EQ(BlockPeak(block.data(), block.size()), expected) << first << "+" << count;
    }
  }
}

TEST(AudioLevels, AtFullGainABlockUnderTheCeilingIsPassedUntouched) {
  struct Case {
    const char* name;
    double amplitude;
    bool changed;
  };
  for (const Case& c : {Case{"silence", 0.0, false}, Case{"quiet", 0.3, false}, Case{"just under", 0.89, false},
                        Case{"over", 0.95, true}}) {
    PeakLimiter limiter(-1.0, 0.05);  // ceiling 0.891
    auto block = Sine(c.amplitude, 0.02);
    const auto before = block;
    limiter.Process(block.data(), static_cast<int>(block.size() / 2), 44100);
    // The samples are compared exactly, so even a gain a hair under 1 would show as a change.
    EXPECT_EQ(block != before, c.changed) << c.name;
    EXPECT_EQ(limiter.gain() < 1.0f, c.changed) << c.name;
  }
  // After a loud moment the gain comes back to unity itself, and quiet blocks pass untouched again.
  PeakLimiter limiter(-1.0, 0.05);
  auto loud = Sine(1.6, 0.2);
  limiter.Process(loud.data(), static_cast<int>(loud.size() / 2), 44100);
  auto quiet = Sine(0.2, 2.0);
  limiter.Process(quiet.data(), static_cast<int>(quiet.size() / 2), 44100);
  // Exactly 1, not nearly: a gain that only crept towards unity would still alter the later block.
  EXPECT_EQ(limiter.gain(), 1.0f);
  auto later = Sine(0.2, 0.02);
  const auto before = later;
  limiter.Process(later.data(), static_cast<int>(later.size() / 2), 44100);
  EXPECT_EQ(later, before);
}

TEST(AudioLevels, TheMixerKeepsManyFullScaleVoicesUnderTheCeiling) {
  AudioMixer& mixer = AudioMixer::Instance();
  mixer.StopAll();
  AudioListener::SetVolume(1);
  auto clip = AudioClip::FromSamples("full", 44100, 2, Sine(1.0, 1));
  // Six voices start together on one clip, so their peaks line up and add.
  for (int i = 0; i < 6; ++i) mixer.StartVoice(clip, 1, false, false);
  std::vector<float> block(1024 * 2);
  float peak = 0;
  for (int b = 0; b < 20; ++b) {
    // Twenty blocks are 20480 frames, about 0.46 s, so the one-second clip sounds throughout.
    mixer.Mix(block.data(), 1024, 44100, b * 1024.0 / 44100);
    for (float v : block) peak = std::max(peak, std::fabs(v));
  }
  mixer.StopAll();
  EXPECT_LE(AmplitudeToDb(peak), AudioMixer::kCeilingDb + 1e-4);
}

}  // namespace
}  // namespace glyph

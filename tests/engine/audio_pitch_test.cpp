// A source plays its clip at the pitch asked for: at 2 it reads two frames of the clip for each
// frame it gives (an octave up, over in half the time), at 0.5 one for two; what is not a positive
// pitch plays as 1.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio.h"
#include "engine/audio_levels.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

TEST(AudioPitch, ASourceReadsItsClipAtItsPitch) {
  const struct {
    float pitch;
    double rate;  // clip frames a mixed frame reads
  } cases[] = {{1, 1}, {2, 2}, {0.5f, 0.5}, {0, 1}, {-2, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
  constexpr int kRate = 44100, kClipFrames = 2048, kBlock = 256;
  // A ramp: frame f holds f / 10000 on both channels, so each mixed frame tells which it read.
  std::vector<float> ramp(static_cast<size_t>(kClipFrames) * 2);
  for (int f = 0; f < kClipFrames; ++f) ramp[2 * f] = ramp[2 * f + 1] = static_cast<float>(f) / 10000.0f;
  const auto clip = AudioClip::FromSamples("ramp", kRate, 2, ramp);
  const double headroom = DbToAmplitude(AudioMixer::kHeadroomDb);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pitch);
    test::HeadlessWorld world;
    AudioMixer::Instance().StopAll();
    auto* source = world->CreateObject("Source")->AddComponent<AudioSource>();
    source->clip = clip;
    source->pitch = c.pitch;
    source->Play();
    std::vector<float> out(kBlock * 2);
    AudioMixer::Instance().Mix(out.data(), kBlock, kRate, 0);
    for (int i : {1, 99, kBlock - 1}) {
      EXPECT_NEAR(out[2 * i] / headroom * 10000, std::floor(i * c.rate), 0.05) << i;
      EXPECT_EQ(out[2 * i + 1], out[2 * i]);
    }
    EXPECT_NEAR(source->time(), kBlock * c.rate / kRate, 1e-9);
    // The whole clip takes its length divided by the pitch.
    const int blocksToEnd = static_cast<int>(std::ceil(kClipFrames / c.rate / kBlock));
    for (int b = 1; b < blocksToEnd; ++b) AudioMixer::Instance().Mix(out.data(), kBlock, kRate, 0);
    EXPECT_TRUE(source->isPlaying());
    AudioMixer::Instance().Mix(out.data(), kBlock, kRate, 0);
    EXPECT_FALSE(source->isPlaying());
  }
  AudioMixer::Instance().StopAll();
}

}  // namespace
}  // namespace glyph

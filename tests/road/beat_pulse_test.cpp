// The road's beat pulse: the beats come from the song's tempo map (a tempo change moves them), and
// the light is full on a beat, falls after it, and is dark before the first.
#include <gtest/gtest.h>

#include <cmath>

#include "game/road/beat_pulse.h"
#include "game/song/beats.h"
#include "game/song/midi_file.h"
#include "tests/support/headless_world.h"
#include "tests/support/midi_builder.h"

namespace glyph {
namespace {

TEST(BeatPulse, BeatsFollowTheTempoMapThroughAChange) {
  test::MidiBuilder midi(1, 480);
  midi.AddTrack().TempoBpm(0, 120).TempoBpm(midi.Beats(4), 60);
  midi.AddTrack().Note(0, midi.Beats(8), 0, 60, 100);
  auto song = ReadMidi(midi.Build());
  ASSERT_TRUE(song) << song.message();
  const std::vector<double> beats = BeatTimes(*song);
  ASSERT_EQ(beats.size(), 9u);  // beats 0..8
  // Four beats at 120 (half a second apart), then at 60 (a second apart).
  const double expected[] = {0, 0.5, 1.0, 1.5, 2.0, 3.0, 4.0, 5.0, 6.0};
  for (size_t i = 0; i < beats.size(); ++i) EXPECT_NEAR(beats[i], expected[i], 1e-9) << i;
}

TEST(BeatPulse, TheLightIsFullOnABeatAndFallsUntilTheNext) {
  test::HeadlessWorld world;
  auto* pulse = world->CreateObject("Pulse")->AddComponent<BeatPulse>();
  pulse->beats = {1.0, 1.5, 2.0};
  pulse->decay = 0.16f;
  const struct {
    double at;
    float level;
  } cases[] = {{0.5, 0.0f}, {1.0, 1.0f}, {1.16, std::exp(-1.0f)}, {1.25, std::exp(-0.25f / 0.16f)},
               {1.5, 1.0f}, {2.4, std::exp(-0.4f / 0.16f)}};
  for (const auto& c : cases) EXPECT_NEAR(pulse->LevelAt(c.at), c.level, 1e-4) << c.at;
  // Half a beat after a beat the road is nearly dark again: the pulse reads as a beat.
  EXPECT_LT(pulse->LevelAt(1.25), 0.25f);
}

}  // namespace
}  // namespace glyph

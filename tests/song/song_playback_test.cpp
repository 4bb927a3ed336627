// Playing a song on its audio source: when a cued song starts for each audio offset, a looping
// track that is no clock, pausing and resuming where it was, and the clock without a song.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio.h"
#include "game/song/song_playback.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Drives a song through an audio source in a headless world: cue it, start it, pause it, resume
// it, and read its position as the game's clock. Cue only prepares the source and returns where in
// the clip to start and how long to wait; StartAt is what begins playback. The clip made here is
// ten seconds of constant stereo sound, long enough that no test reaches its end. The mixer is
// shared by the whole process, so tests that may leave something playing stop it when they finish.
std::shared_ptr<AudioClip> TenSeconds() {
  return AudioClip::FromSamples("song", 44100, 2, std::vector<float>(44100 * 2 * 10, 0.1f));
}

// One case: the offset and loop flag that go in, then the start position and wait, in seconds,
// that must come out. At most one of the two results is above zero.
struct CueCase {
  const char* label;
  double offset;
  bool loop;
  double from;
  float delay;
};

class SongCue : public ::testing::TestWithParam<CueCase> {
 protected:
  // Runs before the fixture's members are destroyed, so the source still exists while the mixer
  // lets go of it.
  void TearDown() override { AudioMixer::Instance().StopAll(); }
  test::HeadlessWorld world;
};

TEST_P(SongCue, StartsAtTheOffsetUnlessItLoops) {
  const CueCase& c = GetParam();
  auto* source = world->CreateObject("Level")->AddComponent<AudioSource>();
  const auto clip = TenSeconds();
  const SongPlayback song(source, clip, c.loop);
  const SongStart start = song.Cue(c.offset);
  EXPECT_DOUBLE_EQ(start.from, c.from);
  EXPECT_FLOAT_EQ(start.delay, c.delay);
  EXPECT_EQ(source->clip, clip);
  EXPECT_EQ(source->loop, c.loop);
  // The position of a looping clip jumps back to zero at its end, so it cannot measure time
  // through a level.
  EXPECT_EQ(source->isSongClock, !c.loop);
  EXPECT_FALSE(source->isPlaying());  // cued, not started
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, SongCue,
    ::testing::Values(CueCase{"none", 0, false, 0, 0}, CueCase{"heard_late", 0.08, false, 0.08, 0},
                      CueCase{"heard_early", -0.05, false, 0, 0.05f},
                      CueCase{"looping_track_ignores_it", 0.08, true, 0, 0},
                      CueCase{"looping_track_ignores_early", -0.05, true, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(SongPlayback, PausesAndResumesWhereItWas) {
  test::HeadlessWorld world;
  auto* source = world->CreateObject("Level")->AddComponent<AudioSource>();
  const SongPlayback song(source, TenSeconds(), false);
  song.Cue(0.5);
  song.StartAt(0.5);
  EXPECT_TRUE(source->isPlaying());
  // Clock() is optional, so it has to hold a value before it is dereferenced below.
  ASSERT_TRUE(song.Clock());
  EXPECT_NEAR(*song.Clock(), 0.5, 0.05);  // moved in at once
  world->RunFrames(30);
  song.Pause();
  EXPECT_FALSE(source->isPlaying());
  const double at = *song.Clock();
  // The 30 frames must have moved the clock by more than 0.2 s, so the pause is tested at a
  // position other than the start.
  EXPECT_GT(at, 0.7);
  world->RunFrames(30);
  EXPECT_DOUBLE_EQ(*song.Clock(), at);  // held while paused
  song.Resume();
  EXPECT_TRUE(source->isPlaying());
  world->RunFrames(6);
  EXPECT_GT(*song.Clock(), at);
  // The upper bound catches a resume that jumps well ahead of the held position.
  EXPECT_LT(*song.Clock(), at + 0.3);
  EXPECT_NEAR(song.Length(), 10.0, 1e-9);
  AudioMixer::Instance().StopAll();
}

TEST(SongPlayback, WithoutASourceOrAClipThereIsNoClockAndNothingHappens) {
  test::HeadlessWorld world;
  auto* source = world->CreateObject("Level")->AddComponent<AudioSource>();
  const SongPlayback noClip(source, nullptr, false);
  EXPECT_EQ(noClip.Clock(), std::nullopt);
  EXPECT_DOUBLE_EQ(noClip.Length(), 0.0);
  const SongPlayback noSource(nullptr, TenSeconds(), false);
  EXPECT_EQ(noSource.Clock(), std::nullopt);
  // With a source this offset would give a start at 0.08 s; without one the result stays at zero.
  const SongStart start = noSource.Cue(0.08);  // nothing to cue on
  EXPECT_DOUBLE_EQ(start.from, 0.0);
  noSource.StartAt(1);
  noSource.Pause();
  noSource.Resume();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace glyph

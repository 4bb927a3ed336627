// The song clock: while a song-clock clip plays, game time follows its playback, also through
// frames far longer than the usual clamp.
#include <gtest/gtest.h>

#include "engine/audio.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// The mixer's position runs ahead of what has been heard by at most one device buffer.
constexpr double kOneBuffer = 1024.0 / 44100.0;

std::shared_ptr<AudioClip> Silence(double seconds) {
  return AudioClip::FromSamples("silence", 44100, 2, std::vector<float>(static_cast<size_t>(seconds * 44100) * 2, 0.0f));
}

TEST(SongClockTest, GameTimeFollowsTheSongFromPlay) {
  test::HeadlessWorld world;
  auto* source = world->CreateObject("song")->AddComponent<AudioSource>();
  source->clip = Silence(30);
  source->isSongClock = true;
  world->Step();
  source->Play();
  double start = Time::time();
  world->RunFor(20);
  EXPECT_NEAR(Time::time() - start, source->time(), kOneBuffer);
}

TEST(SongClockTest, LongFramesAreNotClampedWhileTheSongPlays) {
  // Frames of 0.25 s: the usual clamp (0.1 s) would leave the road behind the song for good.
  HeadlessOptions options;
  options.frameSeconds = 0.25;
  World world(MakeHeadlessBackend(options));
  auto* source = world.CreateObject("song")->AddComponent<AudioSource>();
  source->clip = Silence(30);
  source->isSongClock = true;
  world.Step();
  EXPECT_NEAR(Time::deltaTime(), 0.1, 1e-6);  // no song: clamped
  source->Play();
  double start = Time::time();
  for (int i = 0; i < 40; ++i) world.Step();
  EXPECT_NEAR(Time::time() - start, source->time(), kOneBuffer);
  EXPECT_GT(source->time(), 9.0);
  AudioMixer::Instance().StopAll();
}

}  // namespace
}  // namespace glyph

// The SDL audio device on SDL's dummy driver: the callback's stamps and the smoothed device time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio.h"
#include "engine/backend/sdl/sdl_audio_device.h"

namespace glyph {
namespace {

TEST(AudioSdlDeviceTest, DeviceTimeRunsSmoothlyWithTheCallbackStamps) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays in real time, without a card
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  std::string why;
  // Device time counts from the opening, so real time is measured from just before it.
  auto opening = std::chrono::steady_clock::now();
  auto device = SdlAudioDevice::Open(why);
  ASSERT_NE(device, nullptr) << why;
  EXPECT_TRUE(device->real());
  EXPECT_EQ(device->sampleRate(), 44100);
  EXPECT_EQ(device->bufferFrames(), 1024);

  auto& mixer = AudioMixer::Instance();
  auto clip = AudioClip::FromSamples("ten seconds", 44100, 2, std::vector<float>(44100 * 2 * 10, 0.0f));
  int voice = mixer.StartVoice(clip, 1, false, true);
  auto start = std::chrono::steady_clock::now();
  double last = 0;
  bool steppedBack = false;
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) {
    double t = device->DeviceTime();
    steppedBack |= t < last;
    last = t;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - opening).count();
  EXPECT_FALSE(steppedBack);
  EXPECT_GT(last, 0.05);                  // the device has been asking for audio
  EXPECT_LT(last, wall + 3 * 1024.0 / 44100);  // and not far ahead of real time
  // The song clock read at the device time lies within the last mixed block.
  // The device thread may mix another block between the reads (a loaded machine starves this
  // thread), so the reading is bounded by the positions read just before and just after it.
  double playedBefore = mixer.Position(voice);
  auto reading = mixer.SongClock(device->DeviceTime());
  double playedAfter = mixer.Position(voice);
  ASSERT_TRUE(reading.has_value());
  EXPECT_LE(reading->seconds, playedAfter + 1e-6);
  EXPECT_GE(reading->seconds, playedBefore - 2 * 1024.0 / 44100);
  mixer.StopVoice(voice);
  device.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
}  // namespace glyph

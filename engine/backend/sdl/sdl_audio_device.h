// sdl_audio_device.h: the sound card through SDL (44.1 kHz stereo float, 1,024-frame buffers).
// Its callback pulls the mixer, stamping each block with the seconds of audio the card had asked
// for before it; DeviceTime() runs on from the last stamp with the wall clock, never backwards and
// never past the block, so the song clock moves smoothly between pulls.
#pragma once
#include <SDL.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "engine/audio.h"

namespace glyph {

class SdlAudioDevice : public AudioDevice {
 public:
  // Null (with the reason) when no device opens. SDL's audio subsystem must be started.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
  ~SdlAudioDevice() override;

  bool real() const override { return true; }
  int sampleRate() const override { return rate_; }
  int bufferFrames() const override { return frames_; }
  void Advance(double) override {}
  double DeviceTime() const override;

 private:
  SdlAudioDevice() = default;
  static void Callback(void* self, Uint8* stream, int len);
  SDL_AudioDeviceID id_ = 0;
  int rate_ = 44100, frames_ = 1024;
  mutable std::mutex mutex_;
  int64_t framesAsked_ = 0;
  bool pulled_ = false;
  double lastStamp_ = 0, lastBlock_ = 0;
  std::chrono::steady_clock::time_point lastWall_;
  mutable double lastReturned_ = 0;
};

}  // namespace glyph

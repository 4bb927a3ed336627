// simulated_audio_device.h: an audio device with no sound card. It pulls the mixer in blocks of
// 1,024 frames as real time passes, the way a sound card's callback would, so the song clock
// behaves the same headless and on the desktop.
#pragma once
#include <vector>

#include "engine/audio.h"

namespace glyph {

class SimulatedAudioDevice : public AudioDevice {
 public:
  explicit SimulatedAudioDevice(int sampleRate = 44100, int bufferFrames = 1024)
      : rate_(sampleRate), buffer_(bufferFrames), scratch_(static_cast<size_t>(bufferFrames) * 2) {}
  bool real() const override { return false; }
  int sampleRate() const override { return rate_; }
  int bufferFrames() const override { return buffer_; }
  void Advance(double realSeconds) override;
  double DeviceTime() const override { return now_; }

 private:
  int rate_;
  int buffer_;
  std::vector<float> scratch_;
  double now_ = 0;          // real time seen by the device
  int64_t framesPulled_ = 0;  // frames mixed so far
};

}  // namespace glyph

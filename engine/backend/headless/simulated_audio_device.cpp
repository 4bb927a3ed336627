// simulated_audio_device.cpp: block-wise pulls on a simulated clock.
#include "engine/backend/headless/simulated_audio_device.h"

namespace glyph {

void SimulatedAudioDevice::Advance(double realSeconds) {
  now_ += realSeconds;
  // A card asks for the next block once the previous one has been played.
  while (static_cast<double>(framesPulled_) / rate_ <= now_) {
    AudioMixer::Instance().Mix(scratch_.data(), buffer_, rate_, static_cast<double>(framesPulled_) / rate_);
    framesPulled_ += buffer_;
  }
}

}  // namespace glyph

// sdl_audio_device.cpp: the SDL audio callback and the smoothed device time.
#include "engine/backend/sdl/sdl_audio_device.h"

#include <algorithm>

namespace glyph {

// Opens a stereo float device through SDL and turns its callbacks into a clock. Once Open unpauses
// the device, SDL's audio thread runs Callback, which mixes a block and then publishes its stamp,
// length and wall time under mutex_. DeviceTime reads those fields under the same lock.
std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
  std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice);
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioDevice::Callback;
  want.userdata = d.get();
  // No changes allowed: SDL converts to whatever the card wants, the mixer always sees this format.
  d->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d->id_ == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  d->rate_ = have.freq;
  d->frames_ = have.samples;
  // SDL opens a device paused. rate_ is stored before this call because Callback divides by it.
  SDL_PauseAudioDevice(d->id_, 0);
  return d;
}

SdlAudioDevice::~SdlAudioDevice() {
  if (id_) SDL_CloseAudioDevice(id_);  // waits for a running callback
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int len) {
  auto* d = static_cast<SdlAudioDevice*>(self);
  int frames = len / static_cast<int>(sizeof(float) * 2);
  double stamp;
  {
    std::lock_guard lock(d->mutex_);
    stamp = static_cast<double>(d->framesAsked_) / d->rate_;
  }
  // Mixed with the lock released, so DeviceTime() need not wait for a whole block.
  AudioMixer::Instance().Mix(reinterpret_cast<float*>(stream), frames, d->rate_, stamp);
  std::lock_guard lock(d->mutex_);
  d->framesAsked_ += frames;
  d->lastStamp_ = stamp;
  d->lastBlock_ = static_cast<double>(frames) / d->rate_;
  d->lastWall_ = std::chrono::steady_clock::now();
  d->pulled_ = true;
}

double SdlAudioDevice::DeviceTime() const {
  std::lock_guard lock(mutex_);
  if (!pulled_) return lastReturned_;
  double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastWall_).count();
  // A 1,024-frame block at 44,100 Hz lasts about 0.023 s: with stamp 1.0 and 0.05 s gone by, this
  // gives 1.023, not 1.05.
  double t = lastStamp_ + std::clamp(since, 0.0, lastBlock_);
  t = std::max(t, lastReturned_);
  lastReturned_ = t;
  return t;
}

}  // namespace glyph

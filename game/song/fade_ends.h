// fade_ends.h: a piece cut out of a song's music faded in over its first frames and out over its
// last, so it neither starts nor stops with a click (the song list's previews, the house ads).
#pragma once
#include <cstddef>
#include <span>

namespace glyph {

// `samples` interleaved in `channels`; `fadeFrames` at most half the frames.
inline void FadeEnds(std::span<float> samples, int channels, size_t fadeFrames) {
  const size_t width = static_cast<size_t>(channels > 0 ? channels : 1);
  const size_t frames = samples.size() / width;
  for (size_t f = 0; f < fadeFrames && f < frames; ++f) {
    const float gain = static_cast<float>(f) / static_cast<float>(fadeFrames);
    for (size_t c = 0; c < width; ++c) {
      samples[f * width + c] *= gain;
      samples[(frames - 1 - f) * width + c] *= gain;
    }
  }
}

}  // namespace glyph

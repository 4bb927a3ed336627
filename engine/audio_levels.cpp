// audio_levels.cpp: loudness measures and the peak limiter.
#include "engine/audio_levels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glyph {

// Measures loudness by reducing samples to one amplitude, a root mean square or a peak, and
// converting it to decibels, with silence as minus infinity. The limiter works on linear
// amplitudes instead, converting its ceiling once when made. Its gain carries over from one
// Process call to the next, so consecutive blocks of a mix must go through the same limiter in
// order.
double AmplitudeToDb(double amplitude) {
  return amplitude > 0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}
double DbToAmplitude(double db) { return std::pow(10.0, db / 20.0); }

double RmsDb(std::span<const float> samples) {
  if (samples.empty()) return AmplitudeToDb(0);
  double energy = 0;
  for (float v : samples) energy += static_cast<double>(v) * v;
  return AmplitudeToDb(std::sqrt(energy / static_cast<double>(samples.size())));
}

double LoudestWindowDb(std::span<const float> samples, int sampleRate, int channels, double windowSeconds) {
  const size_t window = std::max<size_t>(1, static_cast<size_t>(windowSeconds * sampleRate) * std::max(1, channels));
  // Sound no longer than one window is measured whole.
  if (samples.size() <= window) return RmsDb(samples);
  double loudest = AmplitudeToDb(0);
  for (size_t at = 0; at + window <= samples.size(); at += window / 2)
    loudest = std::max(loudest, RmsDb(samples.subspan(at, window)));
  return loudest;
}

double PeakDb(std::span<const float> samples) {
  float peak = 0;
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  return AmplitudeToDb(peak);
}

PeakLimiter::PeakLimiter(double ceilingDb, double releaseSeconds)
    : ceiling_(static_cast<float>(DbToAmplitude(ceilingDb))), releaseSeconds_(releaseSeconds) {}

void PeakLimiter::Process(float* stereo, int frames, int sampleRate) {
  // The recovery per frame: a one-pole rise towards unity gain.
  const float rise = static_cast<float>(1.0 - std::exp(-1.0 / (std::max(1e-3, releaseSeconds_) * std::max(1, sampleRate))));
  for (int i = 0; i < frames; ++i) {
    float& l = stereo[2 * i];
    float& r = stereo[2 * i + 1];
    // Recovery comes before the peak test, so the gain applied below has already been checked
    // against this frame. After releaseSeconds about 63% of the gap to 1 is closed.
    gain_ += (1.0f - gain_) * rise;
    const float peak = std::max(std::fabs(l), std::fabs(r)) * gain_;
    // With a ceiling of 0.891 and full gain, a peak of 1.2 drops the gain to about 0.743. Both
    // channels share it, which keeps the stereo balance.
    if (peak > ceiling_) gain_ *= ceiling_ / peak;
    l *= gain_;
    r *= gain_;
  }
}

}  // namespace glyph

// audio_levels.cpp: loudness measures and the peak limiter.
#include "engine/audio_levels.h"

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

float BlockPeak(const float* samples, size_t count) {
  size_t i = 0;
  float peak = 0;
#if defined(__SSE2__)
  const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
  __m128 a = _mm_setzero_ps(), b = _mm_setzero_ps();
  for (; i + 8 <= count; i += 8) {
    a = _mm_max_ps(a, _mm_and_ps(_mm_loadu_ps(samples + i), magnitude));
    b = _mm_max_ps(b, _mm_and_ps(_mm_loadu_ps(samples + i + 4), magnitude));
  }
  alignas(16) float lanes[4];
  _mm_store_ps(lanes, _mm_max_ps(a, b));
  peak = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
#endif
  for (; i < count; ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

void PeakLimiter::Process(float* stereo, int frames, int sampleRate) {
  // At full gain a block under the ceiling leaves every sample as it is (silence, a quiet song):
  // one vectorised pass finds that out instead of the frame-by-frame walk.
  if (gain_ == 1.0f && frames > 0 && BlockPeak(stereo, static_cast<size_t>(frames) * 2) <= ceiling_) return;
  // The recovery per frame: a one-pole rise towards unity gain.
  const float rise = static_cast<float>(1.0 - std::exp(-1.0 / (std::max(1e-3, releaseSeconds_) * std::max(1, sampleRate))));
  for (int i = 0; i < frames; ++i) {
    float& l = stereo[2 * i];
    float& r = stereo[2 * i + 1];
    gain_ += (1.0f - gain_) * rise;
    const float peak = std::max(std::fabs(l), std::fabs(r)) * gain_;
    if (peak > ceiling_) gain_ *= ceiling_ / peak;
    l *= gain_;
    r *= gain_;
  }
  // In floats the rise stalls a hair under unity (a thousandth of a decibel at a short release):
  // stalled is unity, or a block under the ceiling would never be passed untouched after a loud one.
  if (gain_ < 1.0f && gain_ + (1.0f - gain_) * rise == gain_) gain_ = 1.0f;
}

}  // namespace glyph

// audio_levels.h: loudness measures of PCM audio and the mix's limiter. The game sets its sound
// effects' levels against the music's loudness with these, and the mixer keeps the sum of every
// voice under a ceiling with the limiter, so nothing the player hears ever clips.
#pragma once
#include <cstddef>
#include <span>

namespace glyph {

// Decibels of an amplitude against full scale, and back.
double AmplitudeToDb(double amplitude);
double DbToAmplitude(double db);

// The root mean square of interleaved samples, in dB against full scale (-inf dB for silence).
double RmsDb(std::span<const float> samples);
// The loudest stretch of `windowSeconds` (in hops of half a window): what an ear calls a short
// sound's loudness, where a whole-clip average would count the tail's silence.
double LoudestWindowDb(std::span<const float> samples, int sampleRate, int channels, double windowSeconds = 0.1);
// The loudest sample, in dB against full scale.
double PeakDb(std::span<const float> samples);

// The largest |sample| of `count` samples, four at a time where the processor can.
float BlockPeak(const float* samples, size_t count);

// A peak limiter on interleaved stereo: each frame is scaled so neither channel passes the
// ceiling; the gain drops at once where a frame would pass it and recovers smoothly after
// (about `releaseSeconds` to come most of the way back), so louder moments duck without clicks.
class PeakLimiter {
 public:
  explicit PeakLimiter(double ceilingDb = -1.0, double releaseSeconds = 0.08);
  void Process(float* stereo, int frames, int sampleRate);
  void Reset() { gain_ = 1; }
  float gain() const { return gain_; }
  float ceiling() const { return ceiling_; }

 private:
  float ceiling_;
  double releaseSeconds_;
  float gain_ = 1;
};

}  // namespace glyph

// sfx.cpp: additive and noise synthesis of the five run sounds.
#include "game/audio/sfx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio_levels.h"

namespace glyph {
namespace {

constexpr double kTau = 6.283185307179586;

// A mono buffer the voices below add into.
struct Mono {
  int rate;
  std::vector<float> data;
  Mono(int sampleRate, double seconds)
      : rate(sampleRate), data(static_cast<size_t>(std::max(1.0, seconds * sampleRate)), 0.0f) {}
};

// A note with a few harmonics, a short attack and an exponential decay; `glide` bends the pitch
// by that factor over the note (1 = steady).
void AddTone(Mono& out, double start, double length, double freq, float gain, double decay,
             std::initializer_list<float> harmonics, double glide = 1.0) {
  const int first = static_cast<int>(start * out.rate);
  const int count = static_cast<int>(length * out.rate);
  const double attack = 0.004;
  double phase = 0;
  for (int i = 0; i < count && first + i < static_cast<int>(out.data.size()); ++i) {
    double t = static_cast<double>(i) / out.rate;
    double f = freq * std::pow(glide, t / length);
    phase += kTau * f / out.rate;
    double env = std::min(1.0, t / attack) * std::exp(-t * decay);
    // A short release so the note never ends on a click.
    double tail = (length - t) / 0.01;
    if (tail < 1) env *= std::max(0.0, tail);
    double v = 0;
    int k = 1;
    for (float h : harmonics) v += h * std::sin(phase * k++);
    out.data[static_cast<size_t>(first + i)] += static_cast<float>(v * env * gain);
  }
}

// Low-passed noise with a fast decay: the body of a knock.
void AddNoise(Mono& out, double start, double length, float gain, double decay, double smoothing) {
  const int first = static_cast<int>(start * out.rate);
  const int count = static_cast<int>(length * out.rate);
  uint32_t state = 0x9e3779b9u;
  double low = 0;
  for (int i = 0; i < count && first + i < static_cast<int>(out.data.size()); ++i) {
    state = state * 1664525u + 1013904223u;  // a fixed sequence: every build sounds the same
    double white = (static_cast<double>(state >> 8) / 8388608.0) - 1.0;
    low += (white - low) * smoothing;
    double t = static_cast<double>(i) / out.rate;
    double env = std::min(1.0, t / 0.002) * std::exp(-t * decay);
    out.data[static_cast<size_t>(first + i)] += static_cast<float>(low * env * gain);
  }
}

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

Mono Render(SoundEffect effect, int rate) {
  switch (effect) {
    case SoundEffect::Correct: {  // a bright rising fifth
      Mono m(rate, 0.42);
      AddTone(m, 0.00, 0.22, Note(76), 0.45f, 14, {1.0f, 0.35f, 0.12f});
      AddTone(m, 0.07, 0.35, Note(83), 0.50f, 9, {1.0f, 0.30f, 0.10f});
      return m;
    }
    case SoundEffect::Wrong: {  // two low, buzzy falling notes
      Mono m(rate, 0.40);
      AddTone(m, 0.00, 0.16, Note(50), 0.35f, 10, {1.0f, 0.5f, 0.33f, 0.25f, 0.2f}, 0.94);
      AddTone(m, 0.14, 0.26, Note(46), 0.35f, 8, {1.0f, 0.5f, 0.33f, 0.25f, 0.2f}, 0.92);
      return m;
    }
    case SoundEffect::Coin: {  // a quick two-step ping
      Mono m(rate, 0.30);
      AddTone(m, 0.00, 0.07, Note(83), 0.35f, 20, {1.0f, 0.0f, 0.3f});
      AddTone(m, 0.06, 0.24, Note(88), 0.40f, 12, {1.0f, 0.0f, 0.25f});
      return m;
    }
    case SoundEffect::Hit: {  // a thump that drops in pitch, with a knock of noise on top
      Mono m(rate, 0.45);
      AddTone(m, 0.00, 0.42, 150.0, 0.80f, 9, {1.0f, 0.25f}, 0.35);
      AddNoise(m, 0.00, 0.20, 0.9f, 22, 0.18);
      return m;
    }
    case SoundEffect::Pass: {  // a gate passed: a bright bell over a quick airy swish
      Mono m(rate, 0.34);
      AddNoise(m, 0.00, 0.08, 0.35f, 40, 0.55);
      AddTone(m, 0.00, 0.30, Note(91), 0.45f, 13, {1.0f, 0.0f, 0.22f, 0.0f, 0.08f});
      AddTone(m, 0.02, 0.26, Note(98), 0.22f, 16, {1.0f, 0.0f, 0.15f});
      return m;
    }
    case SoundEffect::Clear: {  // a major arpeggio that rings out on the octave
      Mono m(rate, 1.50);
      const std::array<int, 4> notes = {72, 76, 79, 84};
      for (size_t i = 0; i < notes.size(); ++i) {
        double start = 0.11 * static_cast<double>(i);
        double length = i + 1 == notes.size() ? 1.05 : 0.55;
        AddTone(m, start, length, Note(notes[i]), 0.30f, i + 1 == notes.size() ? 3.0 : 6.0, {1.0f, 0.4f, 0.15f, 0.05f});
      }
      AddTone(m, 0.33, 1.10, Note(60), 0.22f, 2.5, {1.0f, 0.5f, 0.2f});
      return m;
    }
  }
  return Mono(rate, 0.01);
}

}  // namespace

std::string_view SoundEffectClipName(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::Correct: return "sfx_correct";
    case SoundEffect::Wrong: return "sfx_wrong";
    case SoundEffect::Coin: return "sfx_coin";
    case SoundEffect::Hit: return "sfx_hit";
    case SoundEffect::Clear: return "sfx_clear";
    case SoundEffect::Pass: return "sfx_pass";
  }
  return "sfx_unknown";
}

std::shared_ptr<AudioClip> SynthesizeSoundEffect(SoundEffect effect, int sampleRate) {
  Mono mono = Render(effect, sampleRate);
  float peak = 0;
  for (float v : mono.data) peak = std::max(peak, std::fabs(v));
  const float scale = peak > 0 ? 0.7f / peak : 0.0f;
  // The last few milliseconds fade to silence so a clip never ends on a step.
  const size_t fade = std::min(mono.data.size(), static_cast<size_t>(sampleRate / 200));
  std::vector<float> stereo(mono.data.size() * 2);
  for (size_t i = 0; i < mono.data.size(); ++i) {
    float v = mono.data[i] * scale;
    size_t fromEnd = mono.data.size() - 1 - i;
    if (fromEnd < fade) v *= static_cast<float>(fromEnd) / static_cast<float>(fade);
    if (i == 0) v = 0;
    stereo[2 * i] = v;
    stereo[2 * i + 1] = v;
  }
  return AudioClip::FromSamples(std::string(SoundEffectClipName(effect)), sampleRate, 2, std::move(stereo));
}

float EffectVolume(const AudioClip& clip) {
  const double loudness = LoudestWindowDb(clip.samples, clip.sampleRate, clip.channels);
  if (!std::isfinite(loudness)) return 0;
  return static_cast<float>(std::min(1.0, DbToAmplitude(kEffectLoudnessDb - loudness)));
}

void RegisterSoundEffects() {
  for (int i = 0; i < kSoundEffectCount; ++i) {
    auto effect = static_cast<SoundEffect>(i);
    std::string name(SoundEffectClipName(effect));
    if (!AudioClip::Find(name)) AudioClip::Register(name, SynthesizeSoundEffect(effect));
  }
}

}  // namespace glyph

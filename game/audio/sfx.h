// sfx.h: the run's sound effects, synthesized in code into clips of the engine's clip store.
#pragma once
#include <memory>
#include <string_view>

#include "engine/audio.h"

namespace glyph {

enum class SoundEffect { Correct, Wrong, Coin, Hit, Clear, Pass };
inline constexpr int kSoundEffectCount = 6;

// The clip store name of an effect ("sfx_correct", "sfx_wrong", "sfx_coin", "sfx_hit", "sfx_clear", "sfx_pass").
std::string_view SoundEffectClipName(SoundEffect effect);

// Renders one effect: stereo floats at `sampleRate`, peaks within ±0.7, silent at both ends.
std::shared_ptr<AudioClip> SynthesizeSoundEffect(SoundEffect effect, int sampleRate = 44100);

// How loud an effect sounds in the mix (its loudest tenth of a second, dB against full scale,
// before the mixer's headroom). The shipped songs average -17 to -20 dB: an effect sits at about
// the music's loudness, never more than 3 dB above it, so it is heard without covering the song.
inline constexpr double kEffectLoudnessDb = -19.0;
// The playing volume that brings a clip's loudest tenth of a second to kEffectLoudnessDb.
float EffectVolume(const AudioClip& clip);

// Synthesizes and registers (AudioClip::Register) every effect the clip store does not hold yet.
void RegisterSoundEffects();

}  // namespace glyph

// sfx.h: the run's sound effects, synthesized in code into clips of the engine's clip store.
#pragma once
#include <memory>
#include <string_view>

#include "engine/audio.h"

namespace glyph {

enum class SoundEffect { Correct, Wrong, Coin, Hit, Clear };
inline constexpr int kSoundEffectCount = 5;

// The clip store name of an effect ("sfx_correct", "sfx_wrong", "sfx_coin", "sfx_hit", "sfx_clear").
std::string_view SoundEffectClipName(SoundEffect effect);

// Renders one effect: stereo floats at `sampleRate`, peaks within ±0.7, silent at both ends.
std::shared_ptr<AudioClip> SynthesizeSoundEffect(SoundEffect effect, int sampleRate = 44100);

// Synthesizes and registers (AudioClip::Register) every effect the clip store does not hold yet.
void RegisterSoundEffects();

}  // namespace glyph

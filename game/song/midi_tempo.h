// midi_tempo.h: a song file at another tempo: every tempo event scaled (and one at the start where
// the song relies on the default 120 BPM), so the synthesiser plays the same notes, at the same
// pitch and in the same sounds, slower or faster.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/result.h"

namespace glyph {

// The file at `percent` of its tempo (100: the same bytes); an error when it is not readable MIDI
// or counts time in SMPTE frames rather than beats.
Result<std::vector<uint8_t>> MidiAtTempo(std::span<const uint8_t> midi, int percent);

}  // namespace glyph

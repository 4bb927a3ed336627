// song_synth.h: the synthesiser behind RenderSongInto: a playable MIDI file (its chart track left
// out) into `frames` stereo frames of the sink at the options' rate, with a General MIDI soundfont.
// The desktop's is FluidSynth; a build without it puts its own file in this one's place.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "game/song/song_render.h"

namespace glyph {

// Begins the sink with `frames` and fills it block by block; returns the render's peak.
// Whether this build makes a song's music from its notes, so at any tempo (a practice's too): the
// desktop always; the page only for the player's own songs, the built-in ones' music being rendered
// ahead at their own tempo.
bool SynthesizesMusic(bool ownSong);
Result<float> SynthesizeInto(const std::vector<uint8_t>& playable, const std::filesystem::path& soundfont,
                             size_t frames, RenderSink& sink, const RenderOptions& options,
                             const ProgressFn& progress);

// What the card of a player's song rendered here says of its sound: empty where it is the sound
// the built-in songs have (a synthesiser with a smaller soundfont says so).
std::string_view SynthSoundNote();

}  // namespace glyph

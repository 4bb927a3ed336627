// beats.h: where a song's beats fall, from its MIDI tempo map, so what the player sees pulses in
// step with what is heard (the song's audio is rendered from the same file and the same map).
#pragma once
#include <filesystem>
#include <vector>

#include "engine/result.h"
#include "game/song/midi_file.h"

namespace glyph {

// The seconds of every quarter note from the song's start to its last event (the first at 0).
std::vector<double> BeatTimes(const MidiFile& song);
// Reads the file's tempo map only (a cheap read) and gives its beats.
Result<std::vector<double>> ReadBeatTimes(const std::filesystem::path& midiFile);

}  // namespace glyph

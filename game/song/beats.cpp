// beats.cpp: quarter notes through the tempo map.
#include "game/song/beats.h"

#include <algorithm>

#include "engine/files.h"

namespace glyph {

// Steps through a parsed song one quarter note at a time and turns each tick into seconds with its
// tempo map; ReadBeatTimes puts file reading and MIDI parsing in front and passes on the first
// error.
std::vector<double> BeatTimes(const MidiFile& song) {
  std::vector<double> beats;
  const int quarter = std::max(1, song.tempoMap.TicksPerQuarter());
  const uint32_t end = song.EndTick();
  // The counter is 64 bits wide, so an end near 2^32 can't wrap it back to 0 and loop forever.
  // With 480 ticks per quarter and an end at 1000, ticks 0, 480 and 960 give three beats.
  for (uint64_t tick = 0; tick <= end; tick += static_cast<uint64_t>(quarter))
    beats.push_back(song.tempoMap.SecondsAt(static_cast<uint32_t>(tick)));
  return beats;
}

Result<std::vector<double>> ReadBeatTimes(const std::filesystem::path& midiFile) {
  auto bytes = ReadFileBytes(midiFile);
  if (!bytes) return bytes.error();
  auto song = ReadMidi(*bytes, {.notes = false, .texts = false});
  if (!song) return song.error();
  return BeatTimes(*song);
}

}  // namespace glyph

// generated_song.h: a plain pop song of our own for the benchmarks that render music: melody,
// chords, bass and drums at 120 BPM, no chart track, as long as asked (four seconds a bar).
#pragma once
#include <cstdint>
#include <vector>

#include "game/song/midi_writer.h"

namespace glyph::bench {

inline std::vector<uint8_t> PopSong(int bars) {
  MidiWriter midi(1, 480);
  midi.AddTrack().Name("Generated").TempoBpm(0, 120).TimeSignature(0, 4, 4);
  auto& lead = midi.AddTrack().Name("Lead").Program(0, 0, 73);
  auto& chords = midi.AddTrack().Name("Chords").Program(0, 1, 0);
  auto& bass = midi.AddTrack().Name("Bass").Program(0, 2, 33);
  auto& drums = midi.AddTrack().Name("Drums");
  static const int kRoots[] = {60, 67, 69, 65};  // C G Am F
  static const int kTune[] = {0, 4, 7, 12, 11, 7, 4, 2};
  for (int bar = 0; bar < bars; ++bar) {
    const uint32_t at = uint32_t(bar) * 1920;
    const int root = kRoots[bar % 4];
    const int third = root == 69 ? 3 : 4;
    for (int i = 0; i < 8; ++i) lead.Note(at + 240u * i, 220, 0, root + 12 + kTune[(i + bar) % 8] % 12, 96);
    for (int beat = 0; beat < 4; ++beat) {
      for (int n : {0, third, 7}) chords.Note(at + 480u * beat, 440, 1, root + n, 70);
      bass.Note(at + 480u * beat, 400, 2, root - 24, 100);
      drums.Note(at + 480u * beat, 60, 9, beat % 2 ? 38 : 36, 100);
      drums.Note(at + 480u * beat + 240, 60, 9, 42, 70);
    }
  }
  return midi.Write();
}

}  // namespace glyph::bench

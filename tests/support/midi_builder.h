// midi_builder.h: builds small MIDI files in tests, well-formed or broken on purpose (a header that
// lies about its tracks, a chunk length past the end, SMPTE division, unknown chunks, cut bytes).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/song/midi_writer.h"

namespace glyph::test {

class MidiBuilder {
 public:
  explicit MidiBuilder(int format = 1, int ticksPerQuarter = 480);

  MidiWriter::Track& AddTrack() { return writer_.AddTrack(); }
  MidiWriter::Track& TrackAt(size_t index) { return writer_.TrackAt(index); }
  MidiWriter& Writer() { return writer_; }

  MidiBuilder& DeclareTracks(int count);                 // the header's track count (default: the real one)
  MidiBuilder& Division(uint16_t raw);                    // the header's time division, as written
  MidiBuilder& HeaderLength(uint32_t length);             // > 6 pads the header with zero bytes
  MidiBuilder& ChunkBefore(size_t trackIndex, std::string id, std::vector<uint8_t> body);  // e.g. "XFIH"
  MidiBuilder& ChunkAtEnd(std::string id, std::vector<uint8_t> body);
  MidiBuilder& ClaimTrackLength(size_t trackIndex, uint32_t length);  // the MTrk length field, as written

  std::vector<uint8_t> Build() const;

  // The first `size` bytes of a file.
  static std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t size);
  // Ticks of `beats` quarter notes at this builder's resolution.
  uint32_t Beats(double beats) const { return uint32_t(beats * ticksPerQuarter_ + 0.5); }

 private:
  struct Chunk {
    std::string id;
    std::vector<uint8_t> body;
  };
  MidiWriter writer_;
  int format_;
  int ticksPerQuarter_;
  int declaredTracks_ = -1;
  int division_ = -1;
  uint32_t headerLength_ = 6;
  std::multimap<size_t, Chunk> extraChunks_;  // keyed by the track they precede; SIZE_MAX = at the end
  std::map<size_t, uint32_t> claimedLengths_;
};

// A one-track format 0 file with the given (pitch, start beat, length in beats) notes at 120 BPM.
struct SimpleNote {
  int pitch;
  double beat;
  double beats;
  int channel = 0;
  int velocity = 100;
};
std::vector<uint8_t> SimpleSong(const std::vector<SimpleNote>& notes, int ticksPerQuarter = 480);

// A format 1 song: a conductor track named `title` (tempo `bpm`), a melody on channel 0, drums on
// channel 10 and, when `chart` is not empty, a "GLYPH CHART" track with those (pitch, beat) notes.
std::vector<uint8_t> ChartSong(const std::string& title, double bpm, const std::vector<SimpleNote>& melody,
                               const std::vector<SimpleNote>& chart);

}  // namespace glyph::test

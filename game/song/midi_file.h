// midi_file.h: the Standard MIDI File reader (formats 0 and 1) and its tempo map. Pure functions of
// the bytes: no engine, no files, no log, so tools, tests, the fuzz target and the benchmark use it as is.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/result.h"

namespace glyph {

inline constexpr uint32_t kDefaultMicrosPerQuarter = 500000;  // 120 BPM until the first tempo event
inline constexpr int kDrumChannel = 9;                         // General MIDI channel 10, counted from 0

// One sounding note: from its note-on to the note-off that ended it.
struct MidiNote {
  uint32_t startTick = 0;
  uint32_t endTick = 0;
  double time = 0;      // seconds from the start of the song, through the tempo map
  double duration = 0;  // seconds from note-on to note-off, through the tempo map
  uint8_t pitch = 0;
  uint8_t velocity = 0;  // of the note-on
  uint8_t channel = 0;   // 0..15
};

// A text-like meta event: 0x01 text, 0x05 lyric, 0x06 marker, 0x07 cue point (0x03 names go to `name`).
struct MidiText {
  uint32_t tick = 0;
  double time = 0;
  uint8_t type = 0;
  std::string text;
};

struct MidiTimeSignature {
  uint32_t tick = 0;
  uint8_t numerator = 4;
  uint8_t denominator = 4;  // the note value of a beat: 2, 4, 8, ...
  uint8_t clocksPerClick = 24;
  uint8_t thirtySecondsPerQuarter = 8;
};

struct MidiTrack {
  std::string name;        // the first track-name event (0x03); "" when unnamed
  bool named = false;      // a track-name event was seen (possibly an empty one)
  std::vector<MidiNote> notes;  // sorted by (startTick, pitch, channel); equal keys keep file order
  std::vector<MidiText> texts;  // in file order (when MidiReadOptions::texts)
  std::array<int16_t, 16> program{};  // first program change per channel, -1 when none
  uint16_t channelMask = 0;  // bit c set when the track has any channel event on channel c
  std::array<uint64_t, 2> pitchMask{};  // bit p set when a note-on of pitch p occurs (both modes)
  uint32_t noteOnCount = 0;  // note-ons with velocity > 0 (both modes)
  uint32_t endTick = 0;      // tick of the track's last event (its end-of-track when present)
  double endTime = 0;
  bool hasEndOfTrack = false;
  uint32_t eventCount = 0;
  bool HasPitch(int pitch) const { return (pitchMask[pitch >> 6] >> (pitch & 63)) & 1; }
};

// One stretch of constant tempo: it starts at `tick`, which sounds at `seconds`.
struct TempoSegment {
  uint32_t tick = 0;
  double seconds = 0;
  double secondsPerTick = 0;
  uint32_t microsPerQuarter = kDefaultMicrosPerQuarter;
  uint64_t tickMicros = 0;  // exact sum of ticks x microseconds-per-quarter before `tick`
};

// The song's tempo map: tempo events of every track apply to all tracks. A sorted list of segments
// with converters both ways; times are exact (one rounding per conversion) across any number of changes.
class TempoMap {
 public:
  TempoMap() : TempoMap(480, {}) {}
  // `changes` are (tick, microseconds per quarter), in any order; at equal ticks the last one wins.
  TempoMap(int ticksPerQuarter, std::vector<std::pair<uint32_t, uint32_t>> changes);

  double SecondsAt(uint32_t tick) const;
  double SecondsAt(double tick) const;  // fractional ticks
  double TickAt(double seconds) const;  // fractional; the inverse of SecondsAt (negative -> 0)
  double BpmAt(uint32_t tick) const;
  const TempoSegment& SegmentAt(uint32_t tick) const;
  const std::vector<TempoSegment>& Segments() const { return segments_; }
  int TicksPerQuarter() const { return ticksPerQuarter_; }
  double SecondsPerTickMicro() const;  // seconds = (ticks x microseconds per quarter) x this

 private:
  double SecondsOf(uint64_t tickMicrosNumerator) const;
  int ticksPerQuarter_;
  std::vector<TempoSegment> segments_;  // never empty; segments_[0].tick == 0
};

struct MidiFile {
  int format = 1;
  int ticksPerQuarter = 480;
  std::vector<MidiTrack> tracks;  // in file order
  TempoMap tempoMap;
  std::vector<MidiTimeSignature> timeSignatures;  // of every track, sorted by tick
  uint32_t EndTick() const;       // the last event of any track
  double LengthSeconds() const;   // the time of that event
  size_t NoteCount() const;
};

// Runs job(0) ... job(count - 1), in any order and on any threads, and returns when all have run.
using MidiJobs = std::function<void(size_t count, const std::function<void(size_t)>& job)>;

struct MidiReadOptions {
  bool notes = true;  // false: a cheap read that keeps names, tempo, masks and counts but no note list
  bool texts = true;  // keep text, lyric, marker and cue events
  // When set, the tracks are read (and timed) in a few runs of neighbouring tracks given to it, so
  // a caller with idle threads reads a long song's tracks side by side. The file read is the same.
  MidiJobs jobs;
};

// Reads a Standard MIDI File of format 0 or 1 with ticks-per-quarter time division. Bad input gives an
// error naming the place ("track 2 at byte 130: ..."); it never reads out of bounds and runs in time
// linear in the input.
Result<MidiFile> ReadMidi(std::span<const uint8_t> bytes, const MidiReadOptions& options = {});

}  // namespace glyph

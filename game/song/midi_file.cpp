// midi_file.cpp: a single-pass Standard MIDI File parser and the tempo map that times its notes.
#include "game/song/midi_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace glyph {

// ---------------------------------------------------------------------------------------------
// Tempo map

TempoMap::TempoMap(int ticksPerQuarter, std::vector<std::pair<uint32_t, uint32_t>> changes)
    : ticksPerQuarter_(ticksPerQuarter > 0 ? ticksPerQuarter : 480) {
  // The sort must be stable: events on the same tick keep the order they came in, which is what
  // lets the later one win below.
  std::stable_sort(changes.begin(), changes.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  // A segment with the default tempo opens the map, so the segment list is never empty and the
  // lookups find a segment for any tick, even in a song without tempo events.
  TempoSegment first;
  first.microsPerQuarter = kDefaultMicrosPerQuarter;
  segments_.push_back(first);
  for (const auto& [tick, micros] : changes) {
    if (micros == 0) continue;  // the reader refuses these; a map built by hand ignores them
    TempoSegment& last = segments_.back();
    // This is also how a tempo at tick 0 replaces the default of the first segment.
    if (tick == last.tick) {  // same tick: the later event wins
      last.microsPerQuarter = micros;
      continue;
    }
    if (micros == last.microsPerQuarter) continue;  // no change: keep one segment
    TempoSegment next;
    next.tick = tick;
    next.microsPerQuarter = micros;
    // tickMicros sums ticks times microseconds per quarter and leaves the division by ticks per
    // quarter for later, so no rounding builds up across segments. With 480 ticks per quarter, 960
    // ticks at 500000 add 480,000,000, which SecondsOf turns into 1 second.
    next.tickMicros = last.tickMicros + uint64_t(tick - last.tick) * last.microsPerQuarter;
    segments_.push_back(next);
  }
  // Done in a second pass because a segment's tempo can still be overwritten by a later event on
  // its tick. tickMicros isn't affected by that, as it covers the time before the segment.
  for (auto& s : segments_) {
    s.seconds = SecondsOf(s.tickMicros);
    s.secondsPerTick = double(s.microsPerQuarter) / (1e6 * ticksPerQuarter_);
  }
}

// One multiplication by a fixed factor: monotone, so a later tick never sounds earlier.
double TempoMap::SecondsOf(uint64_t tickMicros) const { return double(tickMicros) * SecondsPerTickMicro(); }

// TimeTrack multiplies by this same factor, which keeps note times identical to SecondsAt. At 480
// ticks per quarter it is 1 / 480,000,000.
double TempoMap::SecondsPerTickMicro() const { return 1.0 / (1e6 * double(ticksPerQuarter_)); }

// upper_bound finds the first segment that starts after the tick, and the one before it holds the
// tick. Stepping back is valid because the first segment starts at 0. A tick exactly on a change
// belongs to the new tempo.
const TempoSegment& TempoMap::SegmentAt(uint32_t tick) const {
  auto it = std::upper_bound(segments_.begin(), segments_.end(), tick,
                             [](uint32_t t, const TempoSegment& s) { return t < s.tick; });
  return *(it - 1);
}

double TempoMap::SecondsAt(uint32_t tick) const {
  const TempoSegment& s = SegmentAt(tick);
  // Exact integer numerator (fits in 64 bits: ticks < 2^32, tempo < 2^24), one division.
  return SecondsOf(s.tickMicros + uint64_t(tick - s.tick) * s.microsPerQuarter);
}

double TempoMap::SecondsAt(double tick) const {
  // Written as a negation so that NaN gives 0 too, like zero and negative ticks.
  if (!(tick > 0)) return 0;
  // Clamped to the largest 32-bit tick, because converting a larger double to uint32_t is
  // undefined.
  if (tick >= 4294967295.0) tick = 4294967295.0;
  const TempoSegment& s = SegmentAt(static_cast<uint32_t>(tick));
  return s.seconds + (tick - s.tick) * s.secondsPerTick;
}

double TempoMap::TickAt(double seconds) const {
  if (!(seconds > 0)) return 0;
  auto it = std::upper_bound(segments_.begin(), segments_.end(), seconds,
                             [](double t, const TempoSegment& s) { return t < s.seconds; });
  const TempoSegment& s = *(it - 1);
  return s.tick + (seconds - s.seconds) / s.secondsPerTick;
}

// A minute has 60e6 microseconds, so 500000 per quarter gives 120.
double TempoMap::BpmAt(uint32_t tick) const { return 60e6 / SegmentAt(tick).microsPerQuarter; }

// The longest track decides; without tracks the end is 0.
uint32_t MidiFile::EndTick() const {
  uint32_t end = 0;
  for (const auto& t : tracks) end = std::max(end, t.endTick);
  return end;
}

double MidiFile::LengthSeconds() const { return tempoMap.SecondsAt(EndTick()); }

// Counts stored notes, so it gives 0 after a read with notes turned off, although each track's
// noteOnCount is still filled then.
size_t MidiFile::NoteCount() const {
  size_t n = 0;
  for (const auto& t : tracks) n += t.notes.size();
  return n;
}

// ---------------------------------------------------------------------------------------------
// Reader

namespace {

// The mask keeps the result to two digits, so four characters and the terminator fit the buffer.
std::string Hex(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", v & 0xFFu);
  return buf;
}

// Makes a damaged chunk name printable for an error message: a zero byte becomes \x00. substr(2)
// drops the "0x" that Hex puts in front.
std::string ChunkId(const uint8_t* p) {
  std::string id;
  for (int i = 0; i < 4; ++i) {
    uint8_t c = p[i];
    if (c >= 0x20 && c < 0x7F) id += char(c);
    else id += "\\x" + Hex(c).substr(2);
  }
  return id;
}

// MIDI stores numbers with the highest byte first. Both helpers read without a bounds check, so
// the caller must have made sure that the bytes are there.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t Be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

struct TempoEvent {
  uint32_t tick;
  uint32_t micros;
};

// Reads the events of one track chunk [begin, end). Notes are paired per (channel, pitch) first in,
// first out: a note-off ends the earliest note of that channel and pitch that still sounds.
class TrackReader {
 public:
  // One reader serves every track of a file: its pairing lists are reset key by key, so a file of
  // many small tracks costs no more than their bytes.
  TrackReader(const uint8_t* fileStart, const MidiReadOptions& options, std::vector<TempoEvent>& tempos,
              std::vector<MidiTimeSignature>& signatures)
      : fileStart_(fileStart), options_(options), tempos_(tempos), signatures_(signatures) {
    // -1 marks an empty list. Zero would not do, since it is the index of a track's first note.
    head_.fill(-1);
    tail_.fill(-1);
  }

  // Kept out of line: inlined into the run of tracks that calls it, its loop came out a quarter
  // slower for the cheap read (the song list's).
  [[gnu::noinline]] Status Read(int trackIndex, const uint8_t* begin, const uint8_t* end, MidiTrack& track) {
    index_ = trackIndex;
    track.program.fill(-1);
    if (options_.notes) {
      // A guess of one note per seven bytes that saves regrowth; a denser track simply makes the
      // vectors grow.
      track.notes.reserve(size_t(end - begin) / 7);
      nextOpen_.reserve(size_t(end - begin) / 7);
    }
    const uint8_t* p = begin;
    // Summed in 64 bits so that passing the 32-bit limit is noticed before the value is narrowed.
    uint64_t tick = 0;
    uint8_t running = 0;
    while (p < end) {
      const uint8_t* eventStart = p;
      uint32_t delta;
      if (*p < 0x80) delta = *p++;  // the common one-byte delta, inline
      else GLYPH_TRY(ReadVlq(p, end, delta, "delta time"));
      tick += delta;
      if (tick > std::numeric_limits<uint32_t>::max())
        return Fail(eventStart, "track longer than 2^32 ticks");
      const uint32_t t = static_cast<uint32_t>(tick);
      if (p >= end) return Fail(eventStart, "truncated event: the chunk ends after a delta time");
      uint8_t status = *p;
      // A byte without the high bit is already the first data byte: it is left unread and the
      // previous status applies. After 90 3C 64, the bytes 10 3E 64 mean delta 16 and another
      // note-on.
      if (status & 0x80) {
        ++p;
      } else {
        if (running == 0) return Fail(p, "running status with no status byte before it");
        status = running;
      }
      ++track.eventCount;
      // Set on every event, end-of-track included, so silence after the last note still counts
      // towards the length.
      track.endTick = t;
      if (status < 0xF0) {
        running = status;
        // The mask folds 0xC0 and 0xD0 into one test: 0xD3 & 0xE0 is 0xC0.
        const int length = (status & 0xE0) == 0xC0 ? 1 : 2;  // program change, channel pressure: 1
        if (end - p < length) return Fail(eventStart, "truncated " + Hex(status) + " channel message");
        const uint8_t d1 = p[0];
        const uint8_t d2 = length == 2 ? p[1] : 0;
        if ((d1 | d2) & 0x80) return Fail(p, "data byte above 0x7F in a " + Hex(status) + " message");
        p += length;
        ChannelEvent(track, t, status, d1, d2);
      } else if (status == 0xFF) {
        running = 0;  // meta and sysex events cancel running status
        if (p >= end) return Fail(eventStart, "truncated meta event");
        const uint8_t type = *p++;
        uint32_t length;
        GLYPH_TRY(ReadVlq(p, end, length, "meta event length"));
        // Compares with the bytes left instead of adding length to p, so no pointer is formed
        // beyond the data.
        if (length > size_t(end - p))
          return Fail(eventStart, "meta event " + Hex(type) + " of " + std::to_string(length) +
                                      " bytes runs past the end of the track");
        GLYPH_TRY(MetaEvent(track, t, type, p, length, eventStart));
        p += length;
        // A chunk that runs out of bytes without this event is accepted as well; the flag is then
        // not set here.
        if (type == 0x2F) {
          track.hasEndOfTrack = true;
          break;  // bytes after end-of-track are ignored
        }
      } else if (status == 0xF0 || status == 0xF7) {
        running = 0;
        uint32_t length;
        GLYPH_TRY(ReadVlq(p, end, length, "sysex length"));
        if (length > size_t(end - p))
          return Fail(eventStart, "sysex of " + std::to_string(length) + " bytes runs past the end of the track");
        p += length;
      } else {
        return Fail(eventStart, "status byte " + Hex(status) + " is not allowed in a MIDI file");
      }
    }
    // A failed read returns before this and leaves the pairing lists as they stand, so the reader
    // must not go on to another track. readRun stops the run at the first error for that reason.
    if (options_.notes) CloseTrack(track);
    return {};
  }

 private:
  // The position is counted from the start of the file, not of the chunk; track numbers start at
  // 0.
  Status Fail(const uint8_t* at, const std::string& what) const {
    return MakeError("track " + std::to_string(index_) + " at byte " + std::to_string(at - fileStart_) +
                     ": " + what);
  }

  // Each byte brings seven bits, highest first, and a set high bit means that more follow: 83 60
  // is 3 * 128 + 96 = 480. p is moved past the number for the caller, and out is written only on
  // success.
  Status ReadVlq(const uint8_t*& p, const uint8_t* end, uint32_t& out, const char* what) const {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      if (p >= end) return Fail(p, std::string("truncated ") + what);
      const uint8_t b = *p++;
      value = (value << 7) | (b & 0x7F);
      if (!(b & 0x80)) {
        out = value;
        return {};
      }
    }
    return Fail(p - 4, std::string(what) + " longer than 4 bytes");
  }

  void ChannelEvent(MidiTrack& track, uint32_t tick, uint8_t status, uint8_t d1, uint8_t d2) {
    const uint8_t channel = status & 0x0F;
    track.channelMask |= uint16_t(1u << channel);
    switch (status & 0xF0) {
      case 0x90:
        if (d2 != 0) {
          NoteOn(track, tick, channel, d1, d2);
          break;
        }
        [[fallthrough]];  // velocity 0 is a note-off
      case 0x80:
        NoteOff(track, tick, channel, d1);
        break;
      case 0xC0:
        // The first program of a channel is kept and later changes are ignored.
        if (track.program[channel] < 0) track.program[channel] = d1;
        break;
      default:
        break;
    }
  }

  void NoteOn(MidiTrack& track, uint32_t tick, uint8_t channel, uint8_t pitch, uint8_t velocity) {
    ++track.noteOnCount;
    // One bit per pitch across 64-bit words: pitch 60 is bit 60 of word 0, pitch 64 is bit 0 of
    // word 1. Like the count above, it is filled even when the notes themselves aren't kept.
    track.pitchMask[pitch >> 6] |= uint64_t(1) << (pitch & 63);
    if (!options_.notes) return;
    const int32_t index = static_cast<int32_t>(track.notes.size());
    MidiNote note;
    note.startTick = tick;
    // Provisional; the matching NoteOff or CloseTrack puts in the real end.
    note.endTick = tick;
    note.pitch = pitch;
    note.velocity = velocity;
    note.channel = channel;
    track.notes.push_back(note);
    // Grows in step with track.notes, so a note and its link share one index.
    nextOpen_.push_back(-1);
    // Sixteen channels of 128 pitches give keys 0 to 2047: channel 1, pitch 60 is 188.
    const int key = channel << 7 | pitch;
    // A note of this key still sounds, so the new one joins the end of its list. Otherwise it
    // starts a list, and the key is noted once so that CloseTrack can reset it.
    if (tail_[key] >= 0) {
      nextOpen_[tail_[key]] = index;
    } else {
      if (!touched_[key]) {
        touched_[key] = true;
        touchedKeys_.push_back(int16_t(key));
      }
      head_[key] = index;
    }
    tail_[key] = index;
  }

  // Takes the head of the key's list. With note-ons at ticks 0 and 100 and note-offs at 200 and
  // 300, the notes run from 0 to 200 and from 100 to 300.
  void NoteOff(MidiTrack& track, uint32_t tick, uint8_t channel, uint8_t pitch) {
    if (!options_.notes) return;
    const int key = channel << 7 | pitch;
    const int32_t index = head_[key];
    if (index < 0) return;  // a note-off with nothing sounding: ignored
    track.notes[index].endTick = tick;
    head_[key] = nextOpen_[index];
    // An emptied list must lose its tail too, or the next NoteOn would link itself behind a
    // finished note and never be found through head_.
    if (head_[key] < 0) tail_[key] = -1;
  }

  Status MetaEvent(MidiTrack& track, uint32_t tick, uint8_t type, const uint8_t* data, uint32_t length,
                   const uint8_t* eventStart) {
    switch (type) {
      case 0x03:
        // The first name wins. A separate flag records it, so an empty name counts as well.
        if (!track.named) {
          track.named = true;
          track.name.assign(reinterpret_cast<const char*>(data), length);
        }
        break;
      case 0x01: case 0x05: case 0x06: case 0x07:
        // The 0 stands in the time field until TimeTrack fills it, once the tempo map is known.
        if (options_.texts)
          track.texts.push_back({tick, 0, type, std::string(reinterpret_cast<const char*>(data), length)});
        break;
      case 0x51: {
        if (length < 3) return Fail(eventStart, "tempo event of " + std::to_string(length) + " bytes (3 expected)");
        // Three bytes, highest first: 07 A1 20 is 500000. Bytes beyond the third are ignored.
        const uint32_t micros = uint32_t(data[0]) << 16 | uint32_t(data[1]) << 8 | data[2];
        if (micros == 0) return Fail(eventStart, "tempo of 0 microseconds per quarter note");
        tempos_.push_back({tick, micros});
        break;
      }
      case 0x58: {
        if (length < 4) return Fail(eventStart, "time signature of " + std::to_string(length) + " bytes (4 expected)");
        MidiTimeSignature sig;
        sig.tick = tick;
        sig.numerator = data[0];
        // The file stores the denominator as a power of two, so 3 means 8. From 8 upwards the
        // result would not fit in a byte and 0 is stored.
        sig.denominator = data[1] < 8 ? uint8_t(1u << data[1]) : 0;
        sig.clocksPerClick = data[2];
        sig.thirtySecondsPerQuarter = data[3];
        signatures_.push_back(sig);
        break;
      }
      default:
        break;  // key signature, sequencer-specific, ...: skipped
    }
    return {};
  }

  // Notes still sounding end at the track's last event; then ties of start tick are ordered by pitch.
  void CloseTrack(MidiTrack& track) {
    // Visits only the keys this track used instead of clearing all 2048 entries for each small
    // track.
    for (int16_t key : touchedKeys_) {
      for (int32_t i = head_[key]; i >= 0; i = nextOpen_[i]) track.notes[i].endTick = track.endTick;
      head_[key] = tail_[key] = -1;
      touched_[key] = false;
    }
    touchedKeys_.clear();
    auto& notes = track.notes;
    const auto byPitch = [](const MidiNote& a, const MidiNote& b) {
      return a.pitch != b.pitch ? a.pitch < b.pitch : a.channel < b.channel;
    };
    // Ticks never fall within a track, so the notes are already ordered by start; just the groups
    // that share a start tick need sorting. Indices in nextOpen_ stop matching here, which is why
    // the lists are finished first.
    for (size_t i = 0; i < notes.size();) {
      size_t j = i + 1;
      while (j < notes.size() && notes[j].startTick == notes[i].startTick) ++j;
      if (j - i > 1) std::stable_sort(notes.begin() + i, notes.begin() + j, byPitch);
      i = j;
    }
    // Emptied but not freed, so the next track can reuse the memory.
    nextOpen_.clear();
  }

  // The reader holds references and a bare pointer, so the file bytes, the options and both event
  // vectors must outlive it.
  const uint8_t* fileStart_;
  int index_ = 0;
  const MidiReadOptions& options_;
  std::vector<TempoEvent>& tempos_;
  std::vector<MidiTimeSignature>& signatures_;
  // For each key, the index of the earliest note still sounding; tail_ holds the latest, and
  // nextOpen_ links the ones between.
  std::array<int32_t, 2048> head_;
  std::array<int32_t, 2048> tail_;
  std::array<bool, 2048> touched_{};
  std::vector<int16_t> touchedKeys_;
  std::vector<int32_t> nextOpen_;
};

// Times every note and text of a track, exactly as TempoMap::SecondsAt does; start ticks rise, so one
// forward cursor serves them.
void TimeTrack(const TempoMap& map, MidiTrack& track) {
  const auto& segs = map.Segments();
  // Gives tick-microseconds, not yet scaled to seconds. The cursor only moves forward, so the
  // ticks passed with one cursor must not fall.
  const auto at = [&](size_t& cursor, uint32_t tick) {
    while (cursor + 1 < segs.size() && segs[cursor + 1].tick <= tick) ++cursor;
    const TempoSegment& s = segs[cursor];
    return double(s.tickMicros + uint64_t(tick - s.tick) * s.microsPerQuarter);
  };
  const double scale = map.SecondsPerTickMicro();
  size_t cursor = 0;
  // With a single tempo there is no segment to look for, so a plain multiplication does. The
  // 64-bit micros makes the product 64 bits wide.
  if (segs.size() == 1) {
    const uint64_t micros = segs[0].microsPerQuarter;
    for (auto& n : track.notes) {
      n.time = double(n.startTick * micros) * scale;
      n.duration = double(n.endTick * micros) * scale - n.time;
    }
  } else {
    for (auto& n : track.notes) {
      n.time = at(cursor, n.startTick) * scale;
      if (cursor + 1 == segs.size() || n.endTick < segs[cursor + 1].tick) {  // most notes end where they start
        const TempoSegment& s = segs[cursor];
        n.duration = double(s.tickMicros + uint64_t(n.endTick - s.tick) * s.microsPerQuarter) * scale - n.time;
      } else {
        // End ticks don't rise the way start ticks do. Moving the shared cursor to this end could
        // overshoot the segment of the next note.
        n.duration = map.SecondsAt(n.endTick) - n.time;  // a binary search
      }
    }
  }
  // Texts start again from the beginning of the song, so the cursor has to go back.
  cursor = 0;
  for (auto& text : track.texts) text.time = at(cursor, text.tick) * scale;
  track.endTime = map.SecondsAt(track.endTick);
}

}  // namespace

Result<MidiFile> ReadMidi(std::span<const uint8_t> bytes, const MidiReadOptions& options) {
  // Works in stages: check the header, locate the track chunks, parse them, join their tempo
  // events, then time the notes. Timing has to wait because a tempo in one track applies to the
  // notes of all tracks.
  const uint8_t* const begin = bytes.data();
  const size_t size = bytes.size();
  if (size < 4 || std::memcmp(begin, "MThd", 4) != 0)
    return MakeError("not a Standard MIDI File: it does not start with an MThd header");
  if (size < 8) return MakeError("truncated MIDI header: the file ends inside it");
  const uint32_t headerLength = Be32(begin + 4);
  if (headerLength < 6) return MakeError("MIDI header of " + std::to_string(headerLength) + " bytes (6 expected)");
  // size is at least 8 here, so the subtraction can't wrap.
  if (headerLength > size - 8) return MakeError("truncated MIDI header: the file ends inside it");
  MidiFile file;
  file.format = Be16(begin + 8);
  const int declaredTracks = Be16(begin + 10);
  const uint16_t division = Be16(begin + 12);
  if (file.format == 2) return MakeError("MIDI format 2 (independent sequences) is not supported");
  if (file.format > 2) return MakeError("unknown MIDI format " + std::to_string(file.format));
  if (division & 0x8000) return MakeError("SMPTE time division is not supported (ticks per quarter note only)");
  if (division == 0) return MakeError("time division of 0 ticks per quarter note");
  if (file.format == 0 && declaredTracks != 1)
    return MakeError("format 0 file declares " + std::to_string(declaredTracks) + " tracks (1 expected)");
  file.ticksPerQuarter = division;

  // The track chunks, found by their headers; a fault in a header counts after the tracks before it.
  struct Chunk {
    const uint8_t* data;
    uint32_t length;
  };
  std::vector<Chunk> chunks;
  chunks.reserve(size_t(declaredTracks));
  Status chunkFault;
  // Uses the declared header length, so a header longer than 6 bytes is stepped over.
  size_t offset = 8 + size_t(headerLength);
  // Counts track chunks alone; a chunk of another kind moves offset but doesn't use up a declared
  // track.
  while (int(chunks.size()) < declaredTracks) {
    if (size - offset < 8) {
      std::string why = offset == size ? "the file ends" : "the file ends inside a chunk header";
      chunkFault = MakeError("the header declares " + std::to_string(declaredTracks) + " tracks but " + why +
                             " after " + std::to_string(chunks.size()));
      break;
    }
    const uint8_t* chunk = begin + offset;
    const uint32_t length = Be32(chunk + 4);
    // offset + 8 is at most size at this point, so the right side can't wrap, and a passing length
    // keeps offset within the file for the next round.
    if (length > size - offset - 8) {
      chunkFault = MakeError("chunk '" + ChunkId(chunk) + "' at byte " + std::to_string(offset) + " claims " +
                             std::to_string(length) + " bytes but only " + std::to_string(size - offset - 8) +
                             " remain");
      break;
    }
    if (std::memcmp(chunk, "MTrk", 4) == 0) chunks.push_back({chunk + 8, length});  // any other chunk is skipped
    offset += 8 + size_t(length);
  }

  // Tracks are read in runs of neighbours, one reader each (its pairing lists are reset key by key,
  // so many small tracks cost no more than their bytes), each run with its own tempo and signature
  // events, joined in file order afterwards: the same events in the same order as one reader's.
  struct Run {
    size_t first = 0, end = 0;
    std::vector<TempoEvent> tempos;
    std::vector<MidiTimeSignature> signatures;
    Status status;
  };
  std::vector<Run> runs;
  constexpr size_t kMostRuns = 8;
  if (!options.jobs || chunks.size() < 2) {
    runs.push_back({0, chunks.size()});
  } else {  // runs of about the same number of bytes
    size_t total = 0;
    for (const Chunk& c : chunks) total += c.length;
    // The +1 rounds the share up, so each closed run holds more than an equal part and the number
    // of runs stays within the limit. Three chunks of 300 bytes give a share of 301: the first two
    // form one run, the third another.
    const size_t share = total / std::min(kMostRuns, chunks.size()) + 1;
    size_t bytesInRun = 0;
    runs.push_back({0, 0});
    for (size_t i = 0; i < chunks.size(); ++i) {
      if (bytesInRun >= share) {
        runs.back().end = i;
        runs.push_back({i, i});
        bytesInRun = 0;
      }
      bytesInRun += chunks[i].length;
    }
    runs.back().end = chunks.size();
  }
  // Sized before any run starts, so the runs write to separate elements of a vector that doesn't
  // move.
  file.tracks.resize(chunks.size());
  const auto readRun = [&](size_t r) {
    Run& run = runs[r];
    TrackReader reader(begin, options, run.tempos, run.signatures);
    for (size_t i = run.first; i < run.end && run.status; ++i)
      run.status = reader.Read(int(i), chunks[i].data, chunks[i].data + chunks[i].length, file.tracks[i]);
  };
  // jobs must have finished every run when it returns, because the results are read straight
  // after.
  if (runs.size() > 1) options.jobs(runs.size(), readRun);
  else readRun(0);
  std::vector<TempoEvent> tempos;
  for (Run& run : runs) {
    // Checked in file order, so the error reported is the one from the earliest run, whichever
    // finished first.
    if (!run.status) return run.status.error();
    tempos.insert(tempos.end(), run.tempos.begin(), run.tempos.end());
    file.timeSignatures.insert(file.timeSignatures.end(), run.signatures.begin(), run.signatures.end());
  }
  if (!chunkFault) return chunkFault.error();

  std::vector<std::pair<uint32_t, uint32_t>> changes;
  changes.reserve(tempos.size());
  for (const auto& t : tempos) changes.emplace_back(t.tick, t.micros);
  // The events arrive track by track, and TempoMap sorts them by tick. On equal ticks the event
  // from the later track wins.
  file.tempoMap = TempoMap(file.ticksPerQuarter, std::move(changes));
  std::stable_sort(file.timeSignatures.begin(), file.timeSignatures.end(),
                   [](const auto& a, const auto& b) { return a.tick < b.tick; });
  // The same runs serve again for timing. By now the map is complete and is only read, and each
  // run changes just its own tracks.
  const auto timeRun = [&](size_t r) {
    for (size_t i = runs[r].first; i < runs[r].end; ++i) TimeTrack(file.tempoMap, file.tracks[i]);
  };
  if (runs.size() > 1) options.jobs(runs.size(), timeRun);
  else timeRun(0);
  return file;
}

}  // namespace glyph

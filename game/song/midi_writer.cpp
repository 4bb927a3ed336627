// midi_writer.cpp: sorted events, delta times, running status, chunks.
#include "game/song/midi_writer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

namespace glyph {

namespace {
// Collects MIDI events in any order and writes them as a Standard MIDI File. Each Track method
// encodes its message at once into the track's byte store and records its tick and priority. Write
// then emits the header and asks TrackEvents for each body, where events are ordered, ticks become
// deltas and repeated status bytes are dropped. Writing leaves the tracks unchanged, so it can be
// repeated or followed by more events.
enum Priority : uint8_t { kMeta = 0, kNoteOff = 1, kChannel = 2, kNoteOn = 3 };
// A data byte must keep its high bit clear, or a reader takes it for a status byte: 200 becomes
// 127.
uint8_t Clamp7(int v) { return uint8_t(std::clamp(v, 0, 127)); }
uint8_t Channel(int c) { return uint8_t(std::clamp(c, 0, 15)); }
}  // namespace

MidiWriter::MidiWriter(int format, int ticksPerQuarter) : format_(format), ticksPerQuarter_(ticksPerQuarter) {}

// Tracks are held by pointer, so a returned reference stays good when later tracks make the vector
// grow.
MidiWriter::Track& MidiWriter::AddTrack() {
  tracks_.push_back(std::make_unique<Track>());
  tracks_.back()->owner_ = this;
  return *tracks_.back();
}

MidiWriter::Track& MidiWriter::Track::Add(uint32_t tick, uint8_t priority, bool raw, const uint8_t* data,
                                          size_t length) {
  // Built before the bytes are appended, as the offset is the store's size until then. An offset
  // survives the store's reallocation where a pointer would not.
  Event e{tick, uint32_t(events_.size()), priority, raw, uint32_t(bytes_.size()), uint32_t(length)};
  bytes_.insert(bytes_.end(), data, data + length);
  events_.push_back(e);
  lastTick_ = std::max(lastTick_, tick);
  return *this;
}

MidiWriter::Track& MidiWriter::Track::Meta(uint32_t tick, uint8_t type, std::string_view data) {
  std::vector<uint8_t> b{0xFF, type};
  AppendVlq(b, uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return Add(tick, kMeta, false, b.data(), b.size());
}

MidiWriter::Track& MidiWriter::Track::Name(std::string_view name) { return Meta(0, 0x03, name); }

MidiWriter::Track& MidiWriter::Track::Tempo(uint32_t tick, uint32_t micros) {
  // Big-endian, low 24 bits only: 500000 is written 07 A1 20.
  const char d[3] = {char(micros >> 16), char(micros >> 8), char(micros)};
  return Meta(tick, 0x51, std::string_view(d, 3));
}

MidiWriter::Track& MidiWriter::Track::TempoBpm(uint32_t tick, double bpm) {
  return Tempo(tick, uint32_t(std::lround(60e6 / bpm)));
}

MidiWriter::Track& MidiWriter::Track::TimeSignature(uint32_t tick, int numerator, int denominator) {
  // The file holds the denominator as a power of two: 8 gives 3, and 6 is rounded up to 3 as well.
  int power = 0;
  while ((1 << power) < denominator && power < 7) ++power;
  const char d[4] = {char(numerator), char(power), 24, 8};
  return Meta(tick, 0x58, std::string_view(d, 4));
}

MidiWriter::Track& MidiWriter::Track::KeySignature(uint32_t tick, int sharps, bool minor) {
  const char d[2] = {char(int8_t(sharps)), char(minor ? 1 : 0)};
  return Meta(tick, 0x59, std::string_view(d, 2));
}

MidiWriter::Track& MidiWriter::Track::Program(uint32_t tick, int channel, int program) {
  const uint8_t b[2] = {uint8_t(0xC0 | Channel(channel)), Clamp7(program)};
  return Add(tick, kChannel, false, b, 2);
}

MidiWriter::Track& MidiWriter::Track::Control(uint32_t tick, int channel, int controller, int value) {
  const uint8_t b[3] = {uint8_t(0xB0 | Channel(channel)), Clamp7(controller), Clamp7(value)};
  return Add(tick, kChannel, false, b, 3);
}

MidiWriter::Track& MidiWriter::Track::PitchBend(uint32_t tick, int channel, int value) {
  // No bend is 8192 in the file, sent low seven bits first: a value of 0 becomes 00 40.
  const int v = std::clamp(value + 8192, 0, 16383);
  const uint8_t b[3] = {uint8_t(0xE0 | Channel(channel)), uint8_t(v & 0x7F), uint8_t(v >> 7)};
  return Add(tick, kChannel, false, b, 3);
}

MidiWriter::Track& MidiWriter::Track::ChannelPressure(uint32_t tick, int channel, int value) {
  const uint8_t b[2] = {uint8_t(0xD0 | Channel(channel)), Clamp7(value)};
  return Add(tick, kChannel, false, b, 2);
}

MidiWriter::Track& MidiWriter::Track::NoteOn(uint32_t tick, int channel, int pitch, int velocity) {
  // At least 1, because a note-on with velocity 0 means note-off.
  const uint8_t b[3] = {uint8_t(0x90 | Channel(channel)), Clamp7(pitch), uint8_t(std::clamp(velocity, 1, 127))};
  return Add(tick, kNoteOn, false, b, 3);
}

MidiWriter::Track& MidiWriter::Track::NoteOff(uint32_t tick, int channel, int pitch) {
  // Read when the event is added, not when it is written, so SetZeroVelocityNoteOff affects later
  // note-offs only. Sharing 0x90 with the note-ons lets running status carry on across both.
  const bool zero = owner_ && owner_->zeroVelocityOff_;
  const uint8_t b[3] = {uint8_t((zero ? 0x90 : 0x80) | Channel(channel)), Clamp7(pitch), uint8_t(zero ? 0 : 64)};
  return Add(tick, kNoteOff, false, b, 3);
}

// A length of 0 puts both events at one tick, where sorted writing places the note-off first.
MidiWriter::Track& MidiWriter::Track::Note(uint32_t tick, uint32_t length, int channel, int pitch, int velocity) {
  NoteOn(tick, channel, pitch, velocity);
  return NoteOff(tick + length, channel, pitch);
}

MidiWriter::Track& MidiWriter::Track::Sysex(uint32_t tick, std::string_view data) {
  std::vector<uint8_t> b{0xF0};
  AppendVlq(b, uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return Add(tick, kChannel, false, b.data(), b.size());
}

MidiWriter::Track& MidiWriter::Track::Raw(uint32_t tick, std::vector<uint8_t> bytes) {
  return Add(tick, kChannel, true, bytes.data(), bytes.size());
}

MidiWriter::Track& MidiWriter::Track::EndOfTrack(uint32_t tick) {
  endTick_ = tick;
  endSet_ = true;
  return *this;
}

MidiWriter::Track& MidiWriter::Track::OmitEndOfTrack() {
  omitEnd_ = true;
  return *this;
}

// The mask keeps 28 bits, so four groups always suffice for buf. Groups are gathered lowest first
// and pushed out in reverse: 200 becomes 81 48, and 0 is still one byte.
void MidiWriter::AppendVlq(std::vector<uint8_t>& out, uint32_t value) {
  value &= 0x0FFFFFFF;
  uint8_t buf[4];
  int n = 0;
  buf[n++] = value & 0x7F;
  while (value >>= 7) buf[n++] = uint8_t(0x80 | (value & 0x7F));
  while (n) out.push_back(buf[--n]);
}

void MidiWriter::AppendChunk(std::vector<uint8_t>& out, std::string_view id, const std::vector<uint8_t>& body) {
  for (int i = 0; i < 4; ++i) out.push_back(i < int(id.size()) ? uint8_t(id[i]) : uint8_t(' '));
  const uint32_t n = uint32_t(body.size());
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(n >> s));
  out.insert(out.end(), body.begin(), body.end());
}

std::vector<uint8_t> MidiWriter::Header() const {
  const std::vector<uint8_t> body{uint8_t(format_ >> 8), uint8_t(format_), uint8_t(tracks_.size() >> 8),
                                  uint8_t(tracks_.size()), uint8_t(ticksPerQuarter_ >> 8), uint8_t(ticksPerQuarter_)};
  std::vector<uint8_t> out;
  AppendChunk(out, "MThd", body);
  return out;
}

std::vector<uint8_t> MidiWriter::TrackEvents(size_t index) const {
  const Track& t = *tracks_[index];
  std::vector<uint32_t> order(t.events_.size());
  std::iota(order.begin(), order.end(), 0u);
  if (sorted_) {
    // Sorting indices leaves the events alone, and stability keeps equal ones as they were added,
    // so a bank select stays ahead of its program change. Note-offs go before note-ons so that a
    // repeated pitch is ended before it starts again.
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
      const auto& x = t.events_[a];
      const auto& y = t.events_[b];
      if (x.tick != y.tick) return x.tick < y.tick;
      return x.priority < y.priority;
    });
  }
  std::vector<uint8_t> out;
  out.reserve(t.bytes_.size() + t.events_.size() * 2 + 8);
  uint32_t now = 0;
  uint8_t running = 0;
  for (uint32_t i : order) {
    const auto& e = t.events_[i];
    // With sorting off, a tick that falls gets a delta of 0 instead of wrapping: 100 then 40
    // writes 100 and 0, and `now` stays at 100.
    AppendVlq(out, e.tick >= now ? e.tick - now : 0);
    now = std::max(now, e.tick);
    const uint8_t* data = t.bytes_.data() + e.offset;
    size_t length = e.length;
    if (e.raw || length == 0) {
      running = 0;
    } else if (data[0] < 0xF0) {
      // After 90 3C 64, the message 90 40 64 is written as 40 64.
      if (runningStatus_ && data[0] == running) {
        ++data;
        --length;
      }
      // Taken from the store, as `data` may already point past the status byte.
      running = t.events_[i].raw ? 0 : t.bytes_[e.offset];
    } else {
      running = 0;  // meta and sysex cancel running status
    }
    out.insert(out.end(), data, data + length);
  }
  if (!t.omitEnd_) {
    // An end set before the last event is moved up to it: 100 with an event at 480 ends at 480.
    const uint32_t end = t.endSet_ ? std::max(t.endTick_, now) : now;
    AppendVlq(out, end - now);
    out.insert(out.end(), {0xFF, 0x2F, 0x00});
  }
  return out;
}

std::vector<uint8_t> MidiWriter::Write() const {
  std::vector<uint8_t> out = Header();
  for (size_t i = 0; i < tracks_.size(); ++i) AppendChunk(out, "MTrk", TrackEvents(i));
  return out;
}

}  // namespace glyph

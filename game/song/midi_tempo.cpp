// midi_tempo.cpp: walking the tracks' events to scale their tempo events.
#include "game/song/midi_tempo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/song/midi_file.h"

namespace glyph {
namespace {

// Rewrites a Standard MIDI File so that it plays at a percentage of its own tempo, leaving notes
// and ticks as they are. MidiAtTempo checks the header, copies the bytes and walks the copy's
// chunks, handing each MTrk body to ScaleTrack. That patches three-byte tempo values in place, so
// no offset moves during the walk. An event is inserted only after the walk, since it shifts all
// that follows.
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Gathers seven bits a byte while the high bit is set: 0x81 0x48 gives 1 * 128 + 72 = 200. It
// fails when the input ends or a fourth byte still asks for more.
bool ReadVlq(std::span<const uint8_t> in, size_t& at, uint32_t& value) {
  value = 0;
  for (int i = 0; i < 4; ++i) {
    if (at >= in.size()) return false;
    const uint8_t c = in[at++];
    value = (value << 7) | (c & 0x7f);
    if (!(c & 0x80)) return true;
  }
  return false;
}

// The value is time per quarter note, so a faster song needs a smaller one: 500000 at 200 %
// becomes 250000. The upper clamp is the most three bytes can hold; percent must not be 0, which
// MidiAtTempo ensures.
uint32_t Scaled(uint32_t microsPerQuarter, int percent) {
  const double v = std::round(static_cast<double>(microsPerQuarter) * 100.0 / percent);
  return static_cast<uint32_t>(std::clamp(v, 1.0, 16777215.0));
}

void Put24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 16);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v);
}

// Scales the tempo events of one track's body in place; `tempoAtStart` is set when one is at tick 0.
Status ScaleTrack(std::span<uint8_t> body, int percent, bool& tempoAtStart) {
  size_t at = 0;
  // 64 bits, so that a long sum of deltas cannot wrap to 0 and pass for the song's start.
  uint64_t tick = 0;
  uint8_t status = 0;
  while (at < body.size()) {
    uint32_t delta;
    if (!ReadVlq(body, at, delta)) return MakeError("a track's event time is cut short");
    tick += delta;
    if (at >= body.size()) return MakeError("a track ends inside an event");
    uint8_t byte = body[at];
    if (byte & 0x80) {
      ++at;
      if (byte < 0xf0) status = byte;
    } else if (!status) {
      return MakeError("a track's data byte has no status");
    } else {
      byte = status;  // running status: this byte is data
    }
    if (byte == 0xff) {
      if (at >= body.size()) return MakeError("a meta event is cut short");
      const uint8_t type = body[at++];
      uint32_t length;
      if (!ReadVlq(body, at, length) || length > body.size() - at) return MakeError("a meta event is cut short");
      // Only a length of 3 makes the three reads and Put24 stay inside the event.
      if (type == 0x51 && length == 3) {
        Put24(&body[at], Scaled(uint32_t(body[at]) << 16 | uint32_t(body[at + 1]) << 8 | body[at + 2], percent));
        if (tick == 0) tempoAtStart = true;
      }
      at += length;
      status = 0;
    } else if (byte == 0xf0 || byte == 0xf7) {
      uint32_t length;
      if (!ReadVlq(body, at, length) || length > body.size() - at) return MakeError("a system exclusive event is cut short");
      at += length;
      status = 0;
    } else {
      const uint8_t kind = byte & 0xf0;
      // Program change and channel pressure carry one data byte. Under running status `at` still
      // stands on the first data byte, so the same count fits.
      const size_t data = kind == 0xc0 || kind == 0xd0 ? 1 : 2;
      if (body.size() - at < data) return MakeError("a channel event is cut short");
      at += data;
    }
  }
  return {};
}

}  // namespace

Result<std::vector<uint8_t>> MidiAtTempo(std::span<const uint8_t> midi, int percent) {
  if (percent <= 0) return MakeError("a tempo of " + std::to_string(percent) + " % is no tempo");
  if (midi.size() < 14 || std::memcmp(midi.data(), "MThd", 4) != 0 || Be32(midi.data() + 4) < 6)
    return MakeError("not a MIDI file (no MThd header)");
  const uint16_t division = static_cast<uint16_t>(midi[12] << 8 | midi[13]);
  if (division & 0x8000) return MakeError("the song counts time in SMPTE frames: its tempo cannot be changed");
  std::vector<uint8_t> out(midi.begin(), midi.end());
  // Returns before the walk, so the chunks are not checked and no tempo event is added.
  if (percent == 100) return out;
  bool tempoAtStart = false;
  size_t firstTrack = 0;  // where the first MTrk's body starts
  for (size_t at = 8 + Be32(midi.data() + 4); at < out.size();) {
    if (out.size() - at < 8) return MakeError("a chunk header is cut short");
    const uint32_t length = Be32(&out[at + 4]);
    if (length > out.size() - at - 8) return MakeError("a chunk is cut short");
    if (std::memcmp(&out[at], "MTrk", 4) == 0) {
      if (!firstTrack) firstTrack = at + 8;
      if (Status s = ScaleTrack(std::span<uint8_t>(&out[at + 8], length), percent, tempoAtStart); !s) return s.error();
    }
    at += 8 + length;
  }
  if (!firstTrack) return MakeError("the song has no track");
  if (!tempoAtStart) {
    // The song plays at the default tempo until its first tempo event: say so at its start.
    uint8_t event[7] = {0x00, 0xff, 0x51, 0x03, 0, 0, 0};
    Put24(event + 4, Scaled(kDefaultMicrosPerQuarter, percent));
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(firstTrack), event, event + sizeof event);
    // The length field lies just before the body, so the insertion did not move it. It must grow
    // by the event's 7 bytes: 20 becomes 27.
    const uint32_t length = Be32(&out[firstTrack - 4]) + sizeof event;
    for (int i = 0; i < 4; ++i) out[firstTrack - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(length >> (24 - 8 * i));
  }
  return out;
}

}  // namespace glyph

// midi_writer.h: writes Standard MIDI Files (format 0 or 1). Used by the songwriter, the test helper
// that builds fixtures, the fuzz seeds and the benchmark. Events are kept with absolute ticks and
// written sorted, with optional running status.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

class MidiWriter {
 public:
  class Track {
   public:
    Track& Name(std::string_view name);  // track-name meta event at tick 0
    Track& Meta(uint32_t tick, uint8_t type, std::string_view data);
    Track& Text(uint32_t tick, std::string_view text) { return Meta(tick, 0x01, text); }
    Track& Marker(uint32_t tick, std::string_view text) { return Meta(tick, 0x06, text); }
    Track& Tempo(uint32_t tick, uint32_t microsPerQuarter);
    Track& TempoBpm(uint32_t tick, double bpm);
    Track& TimeSignature(uint32_t tick, int numerator, int denominator);
    Track& KeySignature(uint32_t tick, int sharps, bool minor);
    Track& Program(uint32_t tick, int channel, int program);
    Track& Control(uint32_t tick, int channel, int controller, int value);
    Track& PitchBend(uint32_t tick, int channel, int value);  // -8192..8191
    Track& ChannelPressure(uint32_t tick, int channel, int value);  // aftertouch: one data byte
    Track& NoteOn(uint32_t tick, int channel, int pitch, int velocity);
    Track& NoteOff(uint32_t tick, int channel, int pitch);  // written as 0x80 or, if set, 0x90 velocity 0
    Track& Note(uint32_t tick, uint32_t length, int channel, int pitch, int velocity);
    Track& Sysex(uint32_t tick, std::string_view data);  // F0, length, data (data should end with F7)
    // Bytes written verbatim after the delta time: no running status is applied to them, and they
    // reset it. Lets tests write running status, bad status bytes or cut events by hand.
    Track& Raw(uint32_t tick, std::vector<uint8_t> bytes);
    Track& EndOfTrack(uint32_t tick);  // default: at the last event's tick
    Track& OmitEndOfTrack();

    uint32_t LastTick() const { return lastTick_; }
    size_t EventCount() const { return events_.size(); }

   private:
    friend class MidiWriter;
    struct Event {
      uint32_t tick;
      uint32_t order;
      uint8_t priority;  // at one tick: meta, note-off, other channel messages, note-on
      bool raw;
      uint32_t offset;   // into bytes_
      uint32_t length;
    };
    Track& Add(uint32_t tick, uint8_t priority, bool raw, const uint8_t* data, size_t length);
    std::vector<Event> events_;
    std::vector<uint8_t> bytes_;
    uint32_t lastTick_ = 0;
    uint32_t endTick_ = 0;
    bool endSet_ = false;
    bool omitEnd_ = false;
    const MidiWriter* owner_ = nullptr;
  };

  explicit MidiWriter(int format = 1, int ticksPerQuarter = 480);
  MidiWriter(const MidiWriter&) = delete;
  MidiWriter& operator=(const MidiWriter&) = delete;

  Track& AddTrack();
  Track& TrackAt(size_t index) { return *tracks_[index]; }
  size_t TrackCount() const { return tracks_.size(); }
  int TicksPerQuarter() const { return ticksPerQuarter_; }

  void SetRunningStatus(bool on) { runningStatus_ = on; }       // default on
  void SetZeroVelocityNoteOff(bool on) { zeroVelocityOff_ = on; }  // default off (0x80 events)
  void SetSorted(bool on) { sorted_ = on; }  // off: insertion order (ticks must not fall)

  std::vector<uint8_t> Header() const;                       // the MThd chunk
  std::vector<uint8_t> TrackEvents(size_t index) const;      // the body of one MTrk chunk
  std::vector<uint8_t> Write() const;                        // the whole file

  static void AppendVlq(std::vector<uint8_t>& out, uint32_t value);
  static void AppendChunk(std::vector<uint8_t>& out, std::string_view id, const std::vector<uint8_t>& body);

 private:
  int format_;
  int ticksPerQuarter_;
  bool runningStatus_ = true;
  bool zeroVelocityOff_ = false;
  bool sorted_ = true;
  std::vector<std::unique_ptr<Track>> tracks_;
};

}  // namespace glyph

// midi_builder.cpp: MidiWriter's tracks assembled into chunks, with the header and lengths as asked.
#include "tests/support/midi_builder.h"

#include <algorithm>

namespace glyph::test {

// Collects tracks in a MidiWriter and keeps the header and chunk overrides beside it; Build then
// writes everything in one pass: header, each track with its extra chunks before it, and the end
// chunks. The setters only record values and return the builder for chaining, so they may come
// before or after the tracks are added. Build changes nothing and can be called again. SimpleSong
// and ChartSong are ready-made songs on top of it.
MidiBuilder::MidiBuilder(int format, int ticksPerQuarter)
    : writer_(format, ticksPerQuarter), format_(format), ticksPerQuarter_(ticksPerQuarter) {}

MidiBuilder& MidiBuilder::DeclareTracks(int count) {
  declaredTracks_ = count;
  return *this;
}
MidiBuilder& MidiBuilder::Division(uint16_t raw) {
  division_ = raw;
  return *this;
}
MidiBuilder& MidiBuilder::HeaderLength(uint32_t length) {
  headerLength_ = length;
  return *this;
}
// Chunks with the same index are written in the order they were added, as a multimap keeps equal
// keys in insertion order.
MidiBuilder& MidiBuilder::ChunkBefore(size_t trackIndex, std::string id, std::vector<uint8_t> body) {
  extraChunks_.emplace(trackIndex, Chunk{std::move(id), std::move(body)});
  return *this;
}
MidiBuilder& MidiBuilder::ChunkAtEnd(std::string id, std::vector<uint8_t> body) {
  extraChunks_.emplace(SIZE_MAX, Chunk{std::move(id), std::move(body)});
  return *this;
}
MidiBuilder& MidiBuilder::ClaimTrackLength(size_t trackIndex, uint32_t length) {
  claimedLengths_[trackIndex] = length;
  return *this;
}

namespace {
// MIDI numbers are big-endian, so the highest byte goes first: 480 becomes 00 00 01 E0.
void Be32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}
void Be16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}
}  // namespace

std::vector<uint8_t> MidiBuilder::Build() const {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
  Be32(out, headerLength_);
  Be16(out, uint32_t(format_));
  // A negative value means not set, so a declared count of 0 is still written as 0.
  Be16(out, uint32_t(declaredTracks_ >= 0 ? declaredTracks_ : int(writer_.TrackCount())));
  Be16(out, uint32_t(division_ >= 0 ? division_ : ticksPerQuarter_));
  // The six bytes of format, count and division are written whatever the length says; a length of
  // 8 adds two zeros.
  for (uint32_t i = 6; i < headerLength_; ++i) out.push_back(0);
  const auto extras = [&](size_t key) {
    auto [lo, hi] = extraChunks_.equal_range(key);
    for (auto it = lo; it != hi; ++it) MidiWriter::AppendChunk(out, it->second.id, it->second.body);
  };
  for (size_t i = 0; i < writer_.TrackCount(); ++i) {
    extras(i);
    const std::vector<uint8_t> body = writer_.TrackEvents(i);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    // A claim changes only the length field; the whole body still follows.
    auto claimed = claimedLengths_.find(i);
    Be32(out, claimed != claimedLengths_.end() ? claimed->second : uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
  }
  extras(SIZE_MAX);
  return out;
}

// Without the min, a size past the end would make resize append zeros.
std::vector<uint8_t> MidiBuilder::Cut(std::vector<uint8_t> bytes, size_t size) {
  bytes.resize(std::min(size, bytes.size()));
  return bytes;
}

// Writes no tempo event, so the MIDI default of 120 BPM applies.
std::vector<uint8_t> SimpleSong(const std::vector<SimpleNote>& notes, int ticksPerQuarter) {
  MidiBuilder b(0, ticksPerQuarter);
  auto& t = b.AddTrack();
  t.Name("simple");
  for (const auto& n : notes) t.Note(b.Beats(n.beat), b.Beats(n.beats), n.channel, n.pitch, n.velocity);
  return b.Build();
}

std::vector<uint8_t> ChartSong(const std::string& title, double bpm, const std::vector<SimpleNote>& melody,
                               const std::vector<SimpleNote>& chart) {
  MidiBuilder b(1, 480);
  auto& conductor = b.AddTrack();
  conductor.Name(title).TempoBpm(0, bpm).TimeSignature(0, 4, 4);
  auto& lead = b.AddTrack();
  lead.Name("Lead").Program(0, 0, 80);
  uint32_t end = 0;
  for (const auto& n : melody) {
    lead.Note(b.Beats(n.beat), b.Beats(n.beats), 0, n.pitch, n.velocity);
    end = std::max(end, b.Beats(n.beat + n.beats));
  }
  auto& drums = b.AddTrack();
  drums.Name("Drums");
  // One kick per quarter note up to the melody's end: an end at beat 4 is tick 1920 and gives hits
  // at 0, 480, 960 and 1440.
  for (uint32_t tick = 0; tick < end; tick += 480) drums.Note(tick, 60, 9, 36, 100);
  if (!chart.empty()) {
    auto& c = b.AddTrack();
    c.Name("GLYPH CHART");
    for (const auto& n : chart) c.Note(b.Beats(n.beat), b.Beats(n.beats), 15, n.pitch, 1);
  }
  return b.Build();
}

}  // namespace glyph::test

// WriteJsonNumber prints what the document writer prints, character for character: over the times
// and durations of every shipped song and fixture, a 200,000-note song with tempo changes, and a
// sweep of values chosen where shortest-digit printers part ways (ties, powers of two, the edges of
// the layouts, subnormals) and at random.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/files.h"
#include "game/core/json_number.h"
#include "game/song/midi_file.h"
#include "game/song/midi_writer.h"
#include "tests/support/midi_songs.h"

namespace glyph {
namespace {

std::string Ours(double v) {
  char out[64];
  return std::string(out, WriteJsonNumber(out, v));
}

std::string Writer(double v) { return nlohmann::json(v).dump(); }

// Counts the values printed otherwise and keeps the first few for the message.
struct Differences {
  size_t count = 0, checked = 0;
  std::string first;
  void Check(double v) {
    ++checked;
    const std::string ours = Ours(v), writer = Writer(v);
    if (ours == writer) return;
    if (++count <= 5) first += "\n  " + writer + " printed as " + ours;
  }
};

void CheckNotes(const std::vector<uint8_t>& bytes, Differences& d) {
  auto file = ReadMidi(bytes, {.notes = true, .texts = false});
  ASSERT_TRUE(file.ok()) << file.message();
  for (const MidiTrack& track : file->tracks) {
    for (const MidiNote& n : track.notes) {
      d.Check(n.time);
      d.Check(n.duration);
    }
  }
}

TEST(JsonNumber, TimesOfEveryShippedSongAndFixture) {
  Differences d;
  const auto songs = test::ReadableMidiSongs();
  for (const auto& song : songs) {
    auto bytes = ReadFileBytes(song);
    ASSERT_TRUE(bytes.ok()) << song;
    CheckNotes(*bytes, d);
  }
  EXPECT_GE(songs.size(), 7u);
  EXPECT_EQ(d.count, 0u) << d.first;
}

TEST(JsonNumber, TimesOfALongSongWithTempoChanges) {
  // As the MIDI benchmark makes it: eight parts of 25,000 sixteenths, a tempo change every 16 bars.
  MidiWriter w(1, 480);
  auto& conductor = w.AddTrack();
  uint32_t end = 0;
  for (int t = 0; t < 8; ++t) {
    auto& track = w.AddTrack();
    for (int i = 0; i < 25000; ++i) {
      const uint32_t tick = uint32_t(i) * 120 + uint32_t(t) * 7;
      track.Note(tick, 100, t == 7 ? 9 : t, 36 + (i * 7 + t * 5) % 60, 40 + (i % 80));
      end = std::max(end, tick + 100);
    }
  }
  for (uint32_t tick = 0; tick < end; tick += 480 * 64) conductor.TempoBpm(tick, 100 + (tick / (480 * 64)) % 40);
  Differences d;
  CheckNotes(w.Write(), d);
  EXPECT_EQ(d.checked, 400000u);
  EXPECT_EQ(d.count, 0u) << d.first;
}

TEST(JsonNumber, ValuesWherePrintersPartWays) {
  Differences d;
  for (int64_t i = -20000; i <= 20000; ++i) {
    const double x = static_cast<double>(i);
    for (double v : {x, x / 1000, x * 0.001, x / 480, x * 1e-7, x * 1e15, x * 1e16, x * 1e20, x / 3, x * 0.1 + 0.2})
      d.Check(v);
  }
  for (int e = -1074; e <= 1023; ++e) {
    const double p = std::ldexp(1.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), 3 * p, 5 * p})
      if (std::isfinite(v)) d.Check(v);
  }
  for (uint64_t bits = 0; bits < 20000; ++bits) {  // the smallest subnormals
    double v;
    std::memcpy(&v, &bits, sizeof v);
    d.Check(v);
  }
  for (int k = -10; k <= 20; ++k) {  // where the layout turns to exponents
    const double p = std::pow(10.0, k);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), 9.999999999999999 * p}) d.Check(v);
  }
  d.Check(std::numeric_limits<double>::max());
  d.Check(std::numeric_limits<double>::min());
  d.Check(std::numeric_limits<double>::denorm_min());
  d.Check(0.0);
  d.Check(-0.0);
  EXPECT_EQ(d.count, 0u) << d.first;
}

TEST(JsonNumber, RandomValues) {
  std::mt19937_64 random(20261224);
  std::uniform_real_distribution<double> seconds(0, 3600);
  Differences d;
  for (int i = 0; i < 1000000; ++i) {
    double v;
    const uint64_t bits = random();
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) d.Check(v);
    d.Check(seconds(random));
  }
  EXPECT_EQ(d.count, 0u) << d.first;
}

}  // namespace
}  // namespace glyph

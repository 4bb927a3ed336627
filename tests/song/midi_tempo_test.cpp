// A song at a practice tempo: its notes sound at their times scaled by 100 / percent, whether the
// file has tempo events or relies on the default 120 BPM; files it cannot slow are refused.
#include <gtest/gtest.h>

#include "engine/files.h"
#include "game/song/midi_file.h"
#include "game/song/midi_tempo.h"
#include "game/song/midi_writer.h"

namespace glyph {
namespace {

std::vector<uint8_t> ShippedSong(const char* name) {
  auto bytes = ReadFileBytes(std::filesystem::path(GLYPH_SOURCE_CONTENT_DIR) / "StreamingAssets" / name);
  EXPECT_TRUE(bytes) << name;
  return bytes ? *bytes : std::vector<uint8_t>{};
}

void ExpectOnsetsScaled(const std::vector<uint8_t>& original, int percent) {
  auto slowed = MidiAtTempo(original, percent);
  ASSERT_TRUE(slowed) << slowed.message();
  auto before = ReadMidi(original);
  auto after = ReadMidi(*slowed);
  ASSERT_TRUE(before && after);
  ASSERT_EQ(before->tracks.size(), after->tracks.size());
  size_t notes = 0;
  for (size_t t = 0; t < before->tracks.size(); ++t) {
    const auto& a = before->tracks[t].notes;
    const auto& b = after->tracks[t].notes;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i, ++notes) {
      EXPECT_EQ(a[i].pitch, b[i].pitch);  // the same pitch
      // A tempo is whole microseconds a quarter: each quarter may be off by half of one.
      const double at = a[i].time * 100.0 / percent, lasts = a[i].duration * 100.0 / percent;
      EXPECT_NEAR(b[i].time, at, 1e-6 + at * 2e-6) << "track " << t << " note " << i;
      EXPECT_NEAR(b[i].duration, lasts, 1e-6 + lasts * 2e-6);
    }
  }
  EXPECT_GT(notes, 0u);
}

TEST(MidiTempo, EveryShippedSongsNotesComeAtThePracticeTempo) {
  for (const char* song : {"Divevidav.mid", "Vidodi_Quennaro.mid", "Tamburo_Vesk.mid"})
    for (int percent : {50, 75, 90}) {
      SCOPED_TRACE(std::string(song) + " " + std::to_string(percent));
      ExpectOnsetsScaled(ShippedSong(song), percent);
    }
}

TEST(MidiTempo, ASongWithNoTempoEventIsSlowedFromTheDefaultTempo) {
  // Running status on (the writer's default) and a tempo-less track: at 120 BPM, notes at 0 s and 1 s.
  MidiWriter writer(0, 480);
  writer.AddTrack().Program(0, 0, 4).Note(0, 480, 0, 60, 100).Note(960, 240, 0, 64, 100).PitchBend(1000, 0, 100);
  const std::vector<uint8_t> original = writer.Write();
  ExpectOnsetsScaled(original, 50);
  auto slowed = ReadMidi(*MidiAtTempo(original, 50));
  ASSERT_TRUE(slowed);
  EXPECT_NEAR(slowed->tracks[0].notes[1].time, 2.0, 1e-6);
}

TEST(MidiTempo, RefusesWhatItCannotSlow) {
  EXPECT_EQ(*MidiAtTempo(ShippedSong("Divevidav.mid"), 100), ShippedSong("Divevidav.mid"));
  std::vector<uint8_t> smpte = ShippedSong("Divevidav.mid");
  smpte[12] = 0xe7;  // -25 frames a second
  EXPECT_FALSE(MidiAtTempo(smpte, 75));
  std::vector<uint8_t> cut = ShippedSong("Divevidav.mid");
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(MidiAtTempo(cut, 75));
  EXPECT_FALSE(MidiAtTempo(std::vector<uint8_t>{'R', 'I', 'F', 'F'}, 75));
}

}  // namespace
}  // namespace glyph

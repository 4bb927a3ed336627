// The songs in content/StreamingAssets: real songs of the right length, with a chart for every
// tab that a person can play (0.5 s between notes, never two at once), sparser on easier tabs and
// denser towards the end, on the beat and on a melody or drum accent.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/files.h"
#include "game/song/midi_file.h"
#include "game/song/note_generation.h"

namespace glyph {
namespace {

// Checks the shipped MIDI songs against a table of expected titles, level keys and tempos. Each
// row becomes one instance of the three parameterized tests, which load the bytes afresh and read
// them either as raw tracks through ReadMidi or as playable notes per tab through NoteGeneration.
// The last test compares the songs with each other. The tests share no changing state, so they may
// run in any order.
struct SongCase {
  const char* file;
  const char* title;
  const char* levelKey;
  double bpm;
};
const SongCase kSongs[] = {
    {"Divevidav.mid", "Divevidav", "Level01", 100},
    {"Vidodi_Quennaro.mid", "Vidodi Quennaro", "Vidodi_Quennaro", 120},
    {"Accord_Quennaro.mid", "Accord Quennaro", "Accord_Quennaro", 132},
    {"Orsolina_Drift.mid", "Orsolina Drift", "Orsolina_Drift", 88},
    {"Kelvara_Dusk.mid", "Kelvara Dusk", "Kelvara_Dusk", 108},
    {"Tamburo_Vesk.mid", "Tamburo Vesk", "Tamburo_Vesk", 150},
};

void PrintTo(const SongCase& c, std::ostream* os) { *os << c.file; }

// A failed read is recorded with EXPECT, as ASSERT cannot be used in a function that returns a
// value; the caller then gets an empty vector.
std::vector<uint8_t> SongBytes(const SongCase& song) {
  auto bytes = ReadFileBytes(std::filesystem::path(GLYPH_SOURCE_CONTENT_DIR) / "StreamingAssets" / song.file);
  EXPECT_TRUE(bytes.ok()) << bytes.message();
  return bytes.ok() ? *bytes : std::vector<uint8_t>{};
}

class Song : public ::testing::TestWithParam<SongCase> {};

TEST_P(Song, IsARealSongOfTheRightLength) {
  const SongCase& c = GetParam();
  auto file = ReadMidi(SongBytes(c));
  ASSERT_TRUE(file.ok()) << file.message();
  EXPECT_EQ(file->format, 1);
  EXPECT_EQ(file->tracks[0].name, c.title);
  // At 132 BPM a quarter note is 454545.45 microseconds, stored as 454545, which reads back as
  // about 132.0001.
  EXPECT_NEAR(file->tempoMap.BpmAt(0), c.bpm, 1e-3);  // tempo events hold whole microseconds
  EXPECT_GE(file->LengthSeconds(), 90.0);
  EXPECT_LE(file->LengthSeconds(), 180.0);
  bool key = false, drums = false;
  std::set<int> programs;
  int voiced = 0;
  for (const auto& t : file->tracks) {
    for (const auto& text : t.texts) key = key || text.text == std::string("Glyph Runner level key: ") + c.levelKey;
    // Comes after the text search, so a level key in a track without notes still counts; the chart
    // is left out of the voices.
    if (t.name == kChartTrackName || t.notes.empty()) continue;
    ++voiced;
    for (const auto& n : t.notes) drums = drums || n.channel == kDrumChannel;
    for (int p : t.program)
      if (p >= 0) programs.insert(p);
  }
  EXPECT_TRUE(key) << "no level key text";
  EXPECT_TRUE(drums) << "no drums on channel 10";
  EXPECT_GE(voiced, 6) << "melody, counter-melody, chords, pad, arpeggio, bass, drums";
  EXPECT_GE(programs.size(), 5u);
  // Sections are marked: intro, verses, choruses, a bridge, an outro.
  std::set<std::string> markers;
  // Keeps the word before the first space, so "Verse 2" counts as "Verse"; without a space, find
  // gives npos and the whole text is kept.
  for (const auto& text : file->tracks[0].texts)
    if (text.type == 0x06) markers.insert(text.text.substr(0, text.text.find(' ')));
  for (const char* part : {"Intro", "Verse", "Chorus", "Bridge", "Outro"}) EXPECT_TRUE(markers.count(part)) << part;
}

TEST_P(Song, ChartIsSilentOnTheBeatAndOnAnAccent) {
  auto file = ReadMidi(SongBytes(GetParam()));
  ASSERT_TRUE(file.ok()) << file.message();
  const int chart = NoteGeneration::FindChartTrack(*file);
  ASSERT_GE(chart, 0);
  std::set<uint32_t> accents;  // melody onsets and kick, snare, clap and crash hits
  for (size_t t = 0; t < file->tracks.size(); ++t) {
    // The chart must not supply its own accents, or each of its notes would pass.
    if (int(t) == chart) continue;
    for (const auto& n : file->tracks[t].notes) {
      const bool drumAccent = n.channel == kDrumChannel && (n.pitch == 36 || n.pitch == 38 || n.pitch == 39 || n.pitch == 49);
      if (drumAccent || t == 1) accents.insert(n.startTick);
    }
  }
  for (const auto& n : file->tracks[chart].notes) {
    EXPECT_LE(n.velocity, 1);
    EXPECT_EQ(n.channel, 15);
    EXPECT_EQ(n.startTick % uint32_t(file->ticksPerQuarter), 0u) << "off the beat at " << n.time;
    EXPECT_TRUE(accents.count(n.startTick)) << "no accent under the chart note at " << n.time;
  }
}

TEST_P(Song, EveryTabIsPlayable) {
  const auto bytes = SongBytes(GetParam());
  auto summary = NoteGeneration::ReadSummary(bytes);
  ASSERT_TRUE(summary.ok()) << summary.message();
  EXPECT_TRUE(summary->hasChart);
  // Carried from tab to tab in enum order: each must have strictly more notes than the one before.
  size_t previous = 0;
  int sumFirstThird = 0, sumLastThird = 0;
  for (int t = 0; t < kNoteTabCount; ++t) {
    const NoteTab tab = static_cast<NoteTab>(t);
    SCOPED_TRACE(std::string(ToString(tab)));
    EXPECT_TRUE(summary->tabs[t]);
    auto notes = NoteGeneration::ReadNotes(bytes, tab);
    ASSERT_TRUE(notes.ok()) << notes.message();
    ASSERT_GE(notes->size(), 30u);
    EXPECT_GT(notes->size(), previous) << "an easier tab must be sparser";
    previous = notes->size();
    std::array<int, 5> perLine{};
    int run = 1;
    for (size_t i = 0; i < notes->size(); ++i) {
      const NoteData& n = (*notes)[i];
      ++perLine[n.stringIndex];
      if (i == 0) continue;
      // Two notes at once give a difference of 0 and notes out of time order a negative one, so
      // both fail below; the 1e-4 only absorbs float rounding.
      const NoteData& p = (*notes)[i - 1];
      // At least half a second between two notes of a tab, whatever lines are chosen together.
      EXPECT_GE(n.timeAppear - p.timeAppear, 0.5f - 1e-4f) << "at " << n.timeAppear;
      run = n.stringIndex == p.stringIndex ? run + 1 : 1;
      EXPECT_LE(run, 3) << "the same line too often running, at " << n.timeAppear;
    }
    // Each line needs 8 percent of the notes, in whole numbers: of 30 notes, 3 pass (300 >= 240)
    // and 2 do not.
    for (int line = 0; line < 5; ++line)
      EXPECT_GE(perLine[line] * 100, int(notes->size()) * 8) << "line " << line << " is nearly empty";
    // Rising difficulty: the last third of the song is at least as dense as the first.
    const double third = summary->lengthSeconds / 3;
    // In a 120 s song, notes before 40 s count as first and those from 80 s on as last; the middle
    // third counts in neither.
    int first = 0, last = 0;
    for (const auto& n : *notes) {
      first += n.timeAppear < third;
      last += n.timeAppear >= 2 * third;
    }
    EXPECT_GE(last, first);
    sumFirstThird += first;
    sumLastThird += last;
  }
  // A single tab may tie, but over all tabs together the end must be strictly denser.
  EXPECT_GT(sumLastThird, sumFirstThird);
}

// GoogleTest allows only letters, digits and underscores in these names, so the spaces go.
INSTANTIATE_TEST_SUITE_P(Content, Song, ::testing::ValuesIn(kSongs), [](const auto& info) {
  std::string name = info.param.title;
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return name;
});

// Equal tempos collapse in the set, so one shared tempo makes it smaller than the table.
TEST(Songs, HaveDistinctTempos) {
  std::set<double> tempos;
  for (const auto& c : kSongs) {
    auto file = ReadMidi(SongBytes(c));
    ASSERT_TRUE(file.ok());
    tempos.insert(file->tempoMap.BpmAt(0));
  }
  EXPECT_EQ(tempos.size(), std::size(kSongs));
}

}  // namespace
}  // namespace glyph

// NoteGeneration: chart notes by tab and line, notes derived from a melody, Filter, the summary.
#include <gtest/gtest.h>

#include <set>

#include "game/song/note_generation.h"
#include "tests/support/midi_builder.h"

namespace glyph {
namespace {
using test::ChartSong;
using test::MidiBuilder;
using test::SimpleNote;
using Bytes = std::vector<uint8_t>;

// Checks how MIDI bytes turn into playable notes along two routes: read from a chart track when
// the song has one, and derived from the melody when it has none. Fixtures build whole MIDI files
// in memory, and this helper unwraps the result. A failed read is recorded without stopping the
// test and gives an empty list, so callers assert the size before they index. The later tests take
// the same bytes through the callback form, the line filter and the summary.
std::vector<NoteData> Notes(const Bytes& bytes, NoteTab tab) {
  auto notes = NoteGeneration::ReadNotes(bytes, tab);
  EXPECT_TRUE(notes.ok()) << notes.message();
  return notes.ok() ? *notes : std::vector<NoteData>{};
}

// A chart with notes in every tab range and some outside them (ignored), at 120 BPM.
Bytes ChartFixture() {
  // Sixteen one-beat notes at 120 BPM last 8 s. Their pitches run from 60 to 67 and so overlap the
  // Easy range: if melody notes leaked into the chart reading, the Easy count of 4 would be wrong.
  std::vector<SimpleNote> melody;
  for (int i = 0; i < 16; ++i) melody.push_back({60 + (i % 8), double(i), 1});
  std::vector<SimpleNote> chart = {
      {48, 0, 1}, {52, 4, 1}, {50, 8, 1},                  // SupperEasy: lines 0, 4, 2
      {60, 0, 1}, {61, 2, 1}, {64, 4, 1}, {62, 6, 1.5},    // Easy: lines 0, 1, 4, 2
      {96, 0, 1}, {100, 0, 1}, {98, 1, 1}, {97, 2, 0.5},   // Expert: two at once, then 2, 1
      {53, 1, 1}, {59, 3, 1}, {101, 5, 1}, {40, 2, 1},     // outside every range
  };
  return ChartSong("Chart Song", 120, melody, chart);
}

TEST(NoteGeneration, ChartPitchesSelectTabAndLine) {
  const Bytes bytes = ChartFixture();
  auto easy = Notes(bytes, NoteTab::Easy);
  ASSERT_EQ(easy.size(), 4u);
  // Lines in time order, not sorted: the pitches 60, 61, 64, 62 minus the Easy base of 60. The
  // chart beats 0, 2, 4, 6 at 0.5 s each give the times below.
  const int lines[] = {0, 1, 4, 2};
  const float times[] = {0, 1, 2, 3};
  for (size_t i = 0; i < easy.size(); ++i) {
    EXPECT_EQ(easy[i].stringIndex, lines[i]) << i;
    EXPECT_FLOAT_EQ(easy[i].timeAppear, times[i]) << i;
    EXPECT_EQ(easy[i].noteOrder, int(i));
    EXPECT_EQ(easy[i].type, NoteDataType::Single);
    EXPECT_EQ(easy[i].numberNoteID, 60 + lines[i]);
    EXPECT_FALSE(easy[i].isSlash);
    EXPECT_FALSE(easy[i].isShake);
  }
  // 1.5 beats at 0.5 s a beat.
  EXPECT_FLOAT_EQ(easy[3].duration, 0.75f);
  EXPECT_EQ(Notes(bytes, NoteTab::SupperEasy).size(), 3u);
  EXPECT_TRUE(Notes(bytes, NoteTab::Medium).empty());  // a tab without notes is an empty list
  EXPECT_TRUE(Notes(bytes, NoteTab::Hard).empty());
}

TEST(NoteGeneration, SimultaneousChartNotesAreMultiInLineOrder) {
  auto expert = Notes(ChartFixture(), NoteTab::Expert);
  ASSERT_EQ(expert.size(), 4u);
  EXPECT_EQ(expert[0].stringIndex, 0);
  EXPECT_EQ(expert[1].stringIndex, 4);
  EXPECT_EQ(expert[0].type, NoteDataType::Multi);
  EXPECT_EQ(expert[1].type, NoteDataType::Multi);
  EXPECT_EQ(expert[2].type, NoteDataType::Single);
  EXPECT_FLOAT_EQ(expert[3].timeAppear, 1.0f);
}

TEST(NoteGeneration, NodeIdsAreStablePerNoteAndDistinct) {
  const Bytes bytes = ChartFixture();
  auto first = Notes(bytes, NoteTab::Easy);
  auto again = Notes(bytes, NoteTab::Easy);
  ASSERT_EQ(first.size(), again.size());
  // A set drops repeats, so 8 ids from 4 Easy and 4 Expert notes means that none is shared, within
  // a tab or between the two.
  std::set<int32_t> ids;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i].nodeID, again[i].nodeID);
    ids.insert(first[i].nodeID);
  }
  for (const auto& n : Notes(bytes, NoteTab::Expert)) ids.insert(n.nodeID);
  EXPECT_EQ(ids.size(), 8u);
}

// Two beats at 60 BPM take 2 s, after which a beat takes 0.5 s. Beat 1 is therefore at 1 s and
// beat 4 at 2 + 2 * 0.5 = 3 s; a single tempo for the whole song would give 4 s or 2 s for the
// second note.
TEST(NoteGeneration, ChartTimesFollowTheTempoMap) {
  MidiBuilder b(1, 480);
  b.AddTrack().Name("T").TempoBpm(0, 60).TempoBpm(b.Beats(2), 120);
  b.AddTrack().Name("GLYPH CHART").Note(b.Beats(1), 10, 15, 72, 1).Note(b.Beats(4), 10, 15, 76, 1);
  auto medium = Notes(b.Build(), NoteTab::Medium);
  ASSERT_EQ(medium.size(), 2u);
  EXPECT_FLOAT_EQ(medium[0].timeAppear, 1.0f);
  EXPECT_FLOAT_EQ(medium[1].timeAppear, 3.0f);
  EXPECT_EQ(medium[1].stringIndex, 4);
}

// A chart-less song: a busy drum part (channel 10) and a melody that climbs and falls.
Bytes MelodyFixture(int format = 1) {
  MidiBuilder b(format, 480);
  // These pointers are used after more AddTrack calls, so the builder has to keep its tracks at
  // fixed addresses.
  MidiWriter::Track* melody;
  MidiWriter::Track* drums;
  if (format == 0) {
    // With one track for everything, only the channel tells the drums from the melody.
    melody = drums = &b.AddTrack();
    melody->Name("All in one").TempoBpm(0, 120);
  } else {
    b.AddTrack().Name("Derived").TempoBpm(0, 120);
    melody = &b.AddTrack();
    melody->Name("Melody");
    drums = &b.AddTrack();
    drums->Name("Drums");
    b.AddTrack().Name("Pad").Note(0, 480 * 64, 1, 48, 60);  // one long chord tone: fewer onsets
  }
  // One climb from 60 to 72 and a fall to 55. Neither the drum pitch 42 nor the pad pitch 48
  // occurs here, so a pitch is enough to tell where a derived note came from.
  const int shape[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60, 55};
  // The last of the 64 quarters starts at 63 * 0.5 = 31.5 s, the figure that the test of the
  // song's end relies on.
  for (int i = 0; i < 64; ++i) melody->Note(uint32_t(i) * 480, 400, 0, shape[i % 16], 90);  // quarters: 0.5 s
  // 512 hats of 60 ticks span the same 64 beats with eight onsets to each melody note, so a choice
  // by onset count alone would take the drums.
  for (int i = 0; i < 512; ++i) drums->Note(uint32_t(i) * 60, 30, 9, 42, 70);  // 32nd-note hats
  return b.Build();
}

TEST(NoteGeneration, WithoutAChartNotesComeFromTheMelodyNotTheDrums) {
  for (int format : {0, 1}) {
    auto expert = Notes(MelodyFixture(format), NoteTab::Expert);
    // Without this an empty list would pass, as the loop below would have nothing to check.
    ASSERT_FALSE(expert.empty()) << format;
    for (const auto& n : expert) {
      EXPECT_NE(n.numberNoteID, 42) << "a drum note was taken, format " << format;
      EXPECT_NE(n.numberNoteID, 48) << "the pad was taken, format " << format;
    }
  }
}

TEST(NoteGeneration, DerivedTabsThinWithAGapThatGrowsAsTheTabGetsEasier) {
  const Bytes bytes = MelodyFixture();
  // SIZE_MAX stands for "no tab before this one". The loop runs from the easiest tab to the
  // hardest, so the gap has to shrink and the count must not.
  size_t previousCount = SIZE_MAX;
  for (int t = 0; t < kNoteTabCount; ++t) {
    const NoteTab tab = static_cast<NoteTab>(t);
    auto notes = Notes(bytes, tab);
    // Must stop the test here: back() on an empty list below would be undefined.
    ASSERT_FALSE(notes.empty());
    if (t > 0) {
      EXPECT_LT(DerivedMinimumGap(tab), DerivedMinimumGap(static_cast<NoteTab>(t - 1)));
    }
    if (previousCount != SIZE_MAX) {
      EXPECT_GE(notes.size(), previousCount) << ToString(tab);
    }
    previousCount = notes.size();
    // A tab is a line of notes across the song, not one note: each gap is at least the tab's
    // minimum and at most that plus the melody's own spacing (its quarters, 0.5 s apart).
    EXPECT_GT(notes.size(), 1u) << ToString(tab);
    // The last onset is at 31.5 s. It may be dropped for being too close to the note before it,
    // but that note can be no further back than the gap plus one quarter. The 1e-4 allows for
    // float rounding.
    EXPECT_GE(notes.back().timeAppear, 31.5 - DerivedMinimumGap(tab) - 0.5 - 1e-4) << ToString(tab);  // to the song's end
    for (size_t i = 1; i < notes.size(); ++i) {
      EXPECT_GE(notes[i].timeAppear - notes[i - 1].timeAppear, DerivedMinimumGap(tab) - 1e-4) << ToString(tab);
      // For example, with a gap of 0.6 s the next quarter that qualifies is 1.0 s later, which is
      // within 0.6 + 0.5.
      EXPECT_LE(notes[i].timeAppear - notes[i - 1].timeAppear, DerivedMinimumGap(tab) + 0.5 + 1e-4) << ToString(tab);
      EXPECT_EQ(notes[i].noteOrder, int(i));
    }
  }
  // Neighbouring tabs may tie in the loop above, so the two ends are compared strictly.
  EXPECT_LT(Notes(bytes, NoteTab::SupperEasy).size(), Notes(bytes, NoteTab::Expert).size());
}

TEST(NoteGeneration, DerivedLinesRiseWithPitch) {
  auto notes = Notes(MelodyFixture(), NoteTab::Expert);
  std::set<int> lines;
  for (const auto& a : notes) {
    lines.insert(a.stringIndex);
    EXPECT_GE(a.stringIndex, 0);
    EXPECT_LE(a.stringIndex, 4);
    // The inner loop meets each pair in both orders, so testing only the "higher than" case covers
    // the "lower than" case too. Equal pitches must share a line, wherever in the song they are.
    for (const auto& b : notes) {
      if (a.numberNoteID > b.numberNoteID) {
        EXPECT_GE(a.stringIndex, b.stringIndex);
      }
      if (a.numberNoteID == b.numberNoteID) {
        EXPECT_EQ(a.stringIndex, b.stringIndex);
      }
    }
  }
  EXPECT_EQ(lines.size(), 5u);
}

TEST(NoteGeneration, DerivedChordsGiveTheirHighestNote) {
  MidiBuilder b(0, 480);
  auto& t = b.AddTrack();
  for (int i = 0; i < 8; ++i) t.Note(i * 960, 480, 0, 48, 90).Note(i * 960, 480, 0, 55, 90).Note(i * 960, 480, 0, 64 + i, 90);
  auto notes = Notes(b.Build(), NoteTab::Expert);
  ASSERT_EQ(notes.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(notes[i].numberNoteID, 64 + i);
  EXPECT_EQ(notes[0].stringIndex, 0);
  EXPECT_EQ(notes[7].stringIndex, 4);
}

// Both notes are on channel index 9, so there is neither a chart nor a melody to derive from. The
// message has to name the chart track.
TEST(NoteGeneration, DrumsOnlyIsAnError) {
  MidiBuilder b(0, 480);
  b.AddTrack().Note(0, 100, 9, 36, 100).Note(480, 100, 9, 38, 100);
  auto notes = NoteGeneration::ReadNotes(b.Build(), NoteTab::Easy);
  ASSERT_FALSE(notes.ok());
  EXPECT_NE(notes.message().find("GLYPH CHART"), std::string::npos);
}

TEST(NoteGeneration, GetNotesCallsBackWithSharedNotesAndTheTempo) {
  const NoteList* seen = nullptr;
  NoteList kept;
  float bpn = 0;
  bool error = false;
  NoteGeneration::GetNotes(
      ChartFixture(), NoteTab::Easy,
      [&](const NoteList* notes, float b) {
        seen = notes;
        // The list is copied inside the callback, so the test does not depend on it outliving the
        // call; the shared pointers in the copy keep the notes alive. Afterwards the raw pointer
        // is only compared with null.
        if (notes) kept = *notes;
        bpn = b;
      },
      [&](const std::string&) { error = true; });
  EXPECT_FALSE(error);
  ASSERT_NE(seen, nullptr);
  ASSERT_EQ(kept.size(), 4u);
  EXPECT_EQ(kept[2]->stringIndex, 4);
  EXPECT_FLOAT_EQ(bpn, 120.0f);
}

TEST(NoteGeneration, GetNotesReportsUnreadableContentThroughTheErrorCallback) {
  std::string message;
  bool called = false;
  NoteGeneration::GetNotes(
      Bytes{'n', 'o', 'p', 'e'}, NoteTab::Easy, [&](const NoteList*, float) { called = true; },
      [&](const std::string& m) { message = m; });
  EXPECT_FALSE(called);
  EXPECT_NE(message.find("not a Standard MIDI File"), std::string::npos) << message;
}

TEST(NoteGeneration, GetNotesWithoutErrorCallbackReportsNoList) {
  bool called = false;
  // A non-null marker that is never dereferenced: it tells "called with null" from "not touched".
  // With no error callback, a failure arrives as a null list.
  const NoteList* seen = reinterpret_cast<const NoteList*>(1);
  NoteGeneration::GetNotes(Bytes{}, NoteTab::Easy, [&](const NoteList* notes, float) {
    called = true;
    seen = notes;
  }, nullptr);
  EXPECT_TRUE(called);
  EXPECT_EQ(seen, nullptr);
}

TEST(NoteGeneration, FilterPicksOneLineInInputOrderSharingTheRecords) {
  NoteList notes;
  // Line index 2 (LineThree) is at positions 0, 2 and 5, and noteOrder repeats the position, so
  // the orders found below show which records were picked and in what sequence.
  const int lines[] = {2, 0, 2, 4, 1, 2, 3};
  for (int i = 0; i < 7; ++i) {
    auto n = std::make_shared<NoteData>();
    n->stringIndex = lines[i];
    n->noteOrder = i;
    notes.push_back(n);
  }
  auto two = NoteGeneration::Filter(notes, NoteLine::LineThree);
  ASSERT_EQ(two.size(), 3u);
  EXPECT_EQ(two[0]->noteOrder, 0);
  EXPECT_EQ(two[1]->noteOrder, 2);
  EXPECT_EQ(two[2]->noteOrder, 5);
  EXPECT_EQ(two[1].get(), notes[2].get());  // shared, not copied
  EXPECT_EQ(NoteGeneration::Filter(notes, NoteLine::LineOne).size(), 1u);
  EXPECT_EQ(NoteGeneration::Filter(notes, NoteLine::LineFive).size(), 1u);
  EXPECT_EQ(NoteGeneration::Filter(notes, NoteLine::LineFive)[0]->noteOrder, 3);
  EXPECT_EQ(NoteGeneration::Filter(notes, NoteLine::All).size(), 7u);
  EXPECT_TRUE(NoteGeneration::Filter(NoteList{}, NoteLine::LineTwo).empty());

  // The overload for plain values. Only the last entry has line index 3, which is LineFour.
  std::vector<NoteData> values;
  for (const auto& n : notes) values.push_back(*n);
  auto byValue = NoteGeneration::Filter(values, NoteLine::LineFour);
  ASSERT_EQ(byValue.size(), 1u);
  EXPECT_EQ(byValue[0].noteOrder, 6);
}

TEST(NoteGeneration, SummaryOfAChartSong) {
  auto s = NoteGeneration::ReadSummary(ChartFixture());
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(s->title, "Chart Song");
  EXPECT_TRUE(s->hasChart);
  EXPECT_DOUBLE_EQ(s->bpm, 120.0);
  EXPECT_NEAR(s->lengthSeconds, 8.0, 1e-9);  // 16 beats of melody at 120 BPM
  // The flags are indexed in tab order: SupperEasy, Easy and Expert have chart notes, Medium and
  // Hard have none.
  EXPECT_TRUE(s->tabs[0]);
  EXPECT_TRUE(s->tabs[1]);
  EXPECT_FALSE(s->tabs[2]);
  EXPECT_FALSE(s->tabs[3]);
  EXPECT_TRUE(s->tabs[4]);
}

TEST(NoteGeneration, SummaryOfAChartlessSongOffersEveryTab) {
  auto s = NoteGeneration::ReadSummary(MelodyFixture());
  ASSERT_TRUE(s.ok()) << s.message();
  EXPECT_EQ(s->title, "Derived");
  EXPECT_FALSE(s->hasChart);
  // Notes can be derived for any tab here, so none is marked as missing.
  for (bool tab : s->tabs) EXPECT_TRUE(tab);
  EXPECT_FALSE(NoteGeneration::ReadSummary(Bytes{1, 2, 3}).ok());
}

TEST(NoteGeneration, TabNames) {
  EXPECT_EQ(ToString(NoteTab::SupperEasy), "SupperEasy");
  EXPECT_EQ(NoteTabFromString("Expert"), NoteTab::Expert);
  // The lookup wants the exact spelling used by ToString; another spelling gives no value rather
  // than a nearby tab.
  EXPECT_EQ(NoteTabFromString("SuperEasy"), std::nullopt);
  EXPECT_EQ(ToString(NoteLine::LineFive), "LineFive");
  // Bases are an octave apart from 48 up: 48 + 3 * 12 = 84.
  EXPECT_EQ(ChartBasePitch(NoteTab::Hard), 84);
}

}  // namespace
}  // namespace glyph

// A song's sections: its markers when it has any, else every 8 bars counted through its time
// signatures and tempo changes; its bars for stepping a practice's start.
#include "game/practice/practice_sections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/song/midi_writer.h"

namespace glyph {
namespace {

constexpr int kQuarter = 480;

MidiFile Read(const MidiWriter& writer) {
  auto song = ReadMidi(writer.Write());
  EXPECT_TRUE(song) << song.message();
  return song ? *song : MidiFile{};
}

TEST(PracticeSections, MarkersNameTheSections) {
  MidiWriter writer(1, kQuarter);
  writer.AddTrack().TempoBpm(0, 120).Marker(4 * kQuarter, "Verse").Marker(12 * kQuarter, "Chorus")
      .Marker(12 * kQuarter, "Chorus again").Marker(20 * kQuarter, "").EndOfTrack(24 * kQuarter);
  writer.AddTrack().Note(0, kQuarter, 0, 60, 100);
  const std::vector<PracticeSection> sections = PracticeSections(Read(writer));
  // At 120 BPM a quarter is half a second; the song starts before its first marker.
  struct Expected { const char* name; double from, to; int bar; };
  const Expected expected[] = {{"Start", 0, 2, 1}, {"Verse", 2, 6, 2}, {"Chorus", 6, 10, 4}, {"Bar 6", 10, 12, 6}};
  ASSERT_EQ(sections.size(), std::size(expected));
  for (size_t i = 0; i < sections.size(); ++i) {
    EXPECT_EQ(sections[i].name, expected[i].name) << i;
    EXPECT_DOUBLE_EQ(sections[i].from, expected[i].from) << i;
    EXPECT_DOUBLE_EQ(sections[i].to, expected[i].to) << i;
    EXPECT_EQ(sections[i].bar, expected[i].bar) << i;
  }
}

TEST(PracticeSections, WithoutMarkersEveryEightBarsThroughSignaturesAndTempo) {
  // 8 bars of 4/4 at 120 BPM (16 s), then 3/4 at 60 BPM from bar 9: its bars last 3 s.
  MidiWriter writer(1, kQuarter);
  writer.AddTrack().TempoBpm(0, 120).TimeSignature(0, 4, 4).TimeSignature(32 * kQuarter, 3, 4)
      .TempoBpm(32 * kQuarter, 60).Text(0, "not a marker").EndOfTrack(32 * kQuarter + 20 * 3 * kQuarter);
  writer.AddTrack().Note(0, kQuarter, 0, 60, 100);
  const MidiFile song = Read(writer);
  const std::vector<double> bars = BarStarts(song);
  ASSERT_EQ(bars.size(), 29u);  // 8 of 4/4, then 20 of 3/4 and the bar line at the end
  EXPECT_DOUBLE_EQ(bars[1], 2);
  EXPECT_DOUBLE_EQ(bars[8], 16);
  EXPECT_DOUBLE_EQ(bars[9], 19);
  const std::vector<PracticeSection> sections = PracticeSections(song);
  ASSERT_EQ(sections.size(), 4u);  // bars 1, 9, 17 and 25, the last up to the end
  EXPECT_EQ(sections[0].name, "Bar 1");
  EXPECT_DOUBLE_EQ(sections[1].from, 16);
  EXPECT_EQ(sections[1].bar, 9);
  EXPECT_EQ(sections[2].name, "Bar 17");
  EXPECT_DOUBLE_EQ(sections[2].from, 16 + 8 * 3);
  EXPECT_DOUBLE_EQ(sections[2].to, 16 + 16 * 3);
  EXPECT_DOUBLE_EQ(sections[3].to, song.LengthSeconds());
  EXPECT_EQ(BarAt(bars, 0), 1);
  EXPECT_EQ(BarAt(bars, 16.5), 9);
  EXPECT_EQ(BarAt(bars, 1e9), static_cast<int>(bars.size()));
}

TEST(PracticeSections, AShortOrOddFileStillHasOneSectionAndBoundedBars) {
  MidiWriter tiny(1, kQuarter);
  tiny.AddTrack().Note(0, kQuarter / 2, 0, 60, 100);  // no tempo, no signature: 120 BPM, 4/4
  const std::vector<PracticeSection> one = PracticeSections(Read(tiny));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].name, "Bar 1");
  EXPECT_DOUBLE_EQ(one[0].from, 0);

  // A signature of one 64th note with a tick a quarter: bars of one tick over a long file.
  MidiWriter odd(1, 1);
  odd.AddTrack().TimeSignature(0, 1, 64).EndOfTrack(4'000'000);
  EXPECT_LE(BarStarts(Read(odd)).size(), 65536u);
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

TEST(PracticeStretch, IsMadeDefiniteOrRefused) {
  const std::vector<PracticeSection> sections = {{"A", 0, 16, 1}, {"B", 16, 40, 9}, {"C", 40, 100, 21}};
  constexpr double kGoal = 90;
  struct Case {
    double from;
    std::optional<double> to;
    bool loop;
    int passes;
    std::optional<double> expectedTo;  // when accepted
    const char* refusal;               // else
  };
  const Case cases[] = {
      {0, std::nullopt, false, 0, std::nullopt, nullptr},
      {20, 30, false, 0, 30, nullptr},
      {20, 95, false, 0, std::nullopt, nullptr},          // past the goal: the song's end
      {20, std::nullopt, true, 3, 40, nullptr},           // the section 20 lies in
      {16, std::nullopt, true, 0, 40, nullptr},           // a section's start is inside it
      {50, std::nullopt, true, 2, kGoal - kLoopEndBeforeGoal, nullptr},  // the last section: before the goal
      {20, 95, true, 2, kGoal - kLoopEndBeforeGoal, nullptr},
      {89.8, std::nullopt, true, 2, std::nullopt, "start it earlier"},
      {-0.5, std::nullopt, false, 0, std::nullopt, "starts inside the song"},
      {90, std::nullopt, false, 0, std::nullopt, "starts inside the song"},
      {std::nan(""), std::nullopt, false, 0, std::nullopt, "starts inside the song"},
      {20, 20, false, 0, std::nullopt, "ends after its start"},
      {20, 30, false, 2, std::nullopt, "a loop's"},
  };
  for (const Case& c : cases) {
    PracticeSettings practice;
    practice.from = c.from;
    practice.to = c.to;
    practice.loop = c.loop;
    practice.passes = c.passes;
    auto resolved = ResolvePracticeStretch(practice, kGoal, sections);
    SCOPED_TRACE(c.from);
    if (c.refusal) {
      ASSERT_FALSE(resolved);
      EXPECT_NE(resolved.message().find(c.refusal), std::string::npos) << resolved.message();
      continue;
    }
    ASSERT_TRUE(resolved) << resolved.message();
    EXPECT_EQ(resolved->to, c.expectedTo);
    EXPECT_EQ(resolved->from, c.from);
  }
  PracticeSettings slow;
  slow.speed = 60;
  EXPECT_FALSE(ResolvePracticeStretch(slow, kGoal, sections));
}

TEST(PracticeStretch, TheRunStartsItsLeadInBeforeTheStretchAndTheMusicAtItsTempo) {
  EXPECT_DOUBLE_EQ(PracticeRunStart({0, 100}), 0);
  EXPECT_DOUBLE_EQ(PracticeRunStart({1, 100}), 0);  // never before the song's beginning
  EXPECT_DOUBLE_EQ(PracticeRunStart({30, 75}), 30 - kPracticeLeadIn);
  EXPECT_DOUBLE_EQ(PracticeMusicSeconds({30, 75}, 30), 40);
  EXPECT_DOUBLE_EQ(PracticeMusicSeconds({30, 50}, 10), 20);
}

}  // namespace
}  // namespace glyph

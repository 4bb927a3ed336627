// The charter: every song we have, as a player's file, charted in three difficulties with our
// designed levels' density and variety; the tune followed, not the riff under it; the contour on the
// lines; strong beats and phrase starts first; room after long notes and at phrase ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/files.h"
#include "game/charting/chart_difficulty.h"
#include "game/charting/chart_stats.h"
#include "game/charting/charter.h"
#include "game/core/patterns.h"
#include "game/song/beats.h"
#include "game/song/note_generation.h"
#include "tests/support/midi_builder.h"
#include "tests/support/midi_songs.h"

namespace glyph {
namespace {

constexpr std::array<bool, 5> kAllLines = {true, true, true, true, true};

MidiFile Read(const std::vector<uint8_t>& bytes) {
  auto file = ReadMidi(bytes);
  EXPECT_TRUE(file) << file.message();
  return file ? std::move(*file) : MidiFile{};
}

MidiFile ReadPath(const std::filesystem::path& path) {
  auto bytes = ReadFileBytes(path);
  EXPECT_TRUE(bytes) << path;
  return bytes ? Read(*bytes) : MidiFile{};
}

std::vector<ChartGate> Gates(const LevelData& level) { return GatesOf(level, kAllLines, FILTER_MODE::SELECTED, false); }

size_t DistinctMelodyPitches(const MidiFile& file) {
  auto melody = NoteGeneration::FindMelody(file);
  if (!melody) return 0;
  std::set<int> pitches;
  for (size_t i : NoteGeneration::MelodyLine(file, *melody))
    pitches.insert(file.tracks[size_t(melody->track)].notes[i].pitch);
  return pitches.size();
}

// What must hold of any song of a minute or more whose melody has four pitches or more.
TEST(Charter, EverySongOfOursChartsLikeOurDesignedLevels) {
  const std::vector<SHAPE> firstTier = ShapeTier(1);
  size_t charted = 0;
  for (const auto& path : test::ReadableMidiSongs()) {
    const MidiFile file = ReadPath(path);
    for (ChartSource source : {ChartSource::Melody, ChartSource::FileFirst}) {
      const bool ownChart = source == ChartSource::FileFirst && NoteGeneration::FindChartTrack(file) >= 0;
      if (source == ChartSource::FileFirst && !ownChart) continue;  // the same as from the melody
      if (file.LengthSeconds() < 60 || (!ownChart && DistinctMelodyPitches(file) < 4)) continue;
      for (DIFFICULTY_TAG d : kChartDifficulties) {
        const std::string what = path.filename().string() + " " + std::string(ToString(d)) + (ownChart ? " (its chart)" : "");
        auto chart = ChartLevel(file, d, source);
        ASSERT_TRUE(chart) << what << ": " << chart.message();
        EXPECT_EQ(chart->fromChartTrack, ownChart) << what;
        const auto& entries = chart->level.Obstacles;
        EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end(), [](const ObstacleData& a, const ObstacleData& b) {
          return a.note_data->timeAppear < b.note_data->timeAppear;
        })) << what;
        const ChartStats s = StatsOf(Gates(chart->level), BeatTimes(file));
        const double aimed = DensityOf(d).gatesPerMinute;
        EXPECT_GE(s.gatesPerMinute, 0.8 * aimed) << what;
        EXPECT_LE(s.gatesPerMinute, 1.2 * aimed) << what;
        EXPECT_LE(s.longestRun, kLongestShapeRun) << what;
        EXPECT_GE(s.leastGap, (ownChart ? 0.5 : DensityOf(d).leastGap) - 1e-3) << what;
        if (d != DIFFICULTY_TAG::EASY) EXPECT_GE(s.shapes, 6) << what;
        if (!ownChart) EXPECT_EQ(s.lines, 5) << what;
        for (const ObstacleData& e : entries) {
          if (d == DIFFICULTY_TAG::EASY)
            EXPECT_NE(std::find(firstTier.begin(), firstTier.end(), e.Obstacle), firstTier.end()) << what;
          EXPECT_FALSE(IsCoin(e.Obstacle)) << what;
        }
        ++charted;
      }
    }
  }
  EXPECT_GE(charted, 3u * 8);  // our six songs and the two players' files, at the least
}

// A marimba plays A3 and E4 every eighth, more notes than the clarinet's tune above it: the tune is
// charted, never the two notes.
TEST(Charter, ATwoNoteOstinatoUnderATuneIsNotCharted) {
  const MidiFile file = ReadPath(std::filesystem::path(GLYPH_TEST_FIXTURES) / "midi" / "Ostinato_Walk.mid");
  auto melody = NoteGeneration::FindMelody(file);
  ASSERT_TRUE(melody);
  EXPECT_EQ(file.tracks[size_t(melody->track)].name, "Clarinet");
  for (DIFFICULTY_TAG d : kChartDifficulties) {
    auto chart = ChartLevel(file, d);
    ASSERT_TRUE(chart) << chart.message();
    for (const ObstacleData& e : chart->level.Obstacles) {
      EXPECT_NE(e.note_data->numberNoteID, 57) << ToString(d);
      EXPECT_NE(e.note_data->numberNoteID, 64) << ToString(d);
    }
  }
}

// Phrases of eight eighths going up, then of eight going down, a rest of a beat between them.
std::vector<test::SimpleNote> RisingAndFalling(int phrases) {
  std::vector<test::SimpleNote> notes;
  const int steps[] = {60, 62, 64, 65, 67, 69, 71, 72};
  for (int p = 0; p < phrases; ++p)
    for (int i = 0; i < 8; ++i) notes.push_back({p % 2 ? steps[7 - i] : steps[i], p * 5.0 + i * 0.5, 0.45});
  return notes;
}

TEST(Charter, TheContourMovesAcrossTheLines) {
  const MidiFile file = Read(test::ChartSong("Scales", 120, RisingAndFalling(24), {}));
  auto chart = ChartLevel(file, DIFFICULTY_TAG::HARD);
  ASSERT_TRUE(chart) << chart.message();
  const auto gates = Gates(chart->level);
  ASSERT_GE(gates.size(), 20u);
  size_t moves = 0, withTheTune = 0;
  for (size_t i = 1; i < gates.size(); ++i) {
    const int phrase = int(gates[i].time / 2.5), before = int(gates[i - 1].time / 2.5);
    if (phrase != before || gates[i].line == gates[i - 1].line) continue;
    ++moves;
    const bool rising = phrase % 2 == 0;
    if ((gates[i].line > gates[i - 1].line) == rising) ++withTheTune;
  }
  EXPECT_GT(moves, gates.size() / 3);
  EXPECT_EQ(withTheTune, moves);  // up with a rising phrase, down with a falling one
}

// Eighths all along, a rest of a beat after every two bars: EASY takes the bars' first beats and
// the phrases' first notes, and leaves room at each phrase's end.
TEST(Charter, StrongBeatsAndPhraseStartsComeFirstAndPhraseEndsHaveRoom) {
  std::vector<test::SimpleNote> notes;
  const int tune[] = {67, 69, 71, 72, 74, 72, 71, 69, 67, 65, 64, 62, 64, 65};
  for (int phrase = 0; phrase < 20; ++phrase)
    for (int i = 0; i < 14; ++i) notes.push_back({tune[(i + phrase) % 14], 2 + phrase * 8.0 + i * 0.5, 0.4});
  const MidiFile file = Read(test::ChartSong("Eighths", 120, notes, {}));
  for (DIFFICULTY_TAG d : kChartDifficulties) {
    auto chart = ChartLevel(file, d);
    ASSERT_TRUE(chart) << chart.message();
    const auto gates = Gates(chart->level);
    const ChartStats s = StatsOf(gates, BeatTimes(file));
    EXPECT_GE(s.onBeat, 0.95) << ToString(d);
    std::set<double> times;
    for (const ChartGate& g : gates) times.insert(g.time);
    for (int phrase = 1; phrase < 20; ++phrase) {
      const double start = (2 + phrase * 8.0) * 0.5;  // seconds at 120 BPM
      EXPECT_TRUE(times.count(start)) << ToString(d) << " phrase " << phrase;
      // The phrase before ended 0.5 s before its rest: no gate right before the next phrase starts.
      auto before = times.lower_bound(start);
      ASSERT_NE(before, times.begin());
      EXPECT_GE(start - *std::prev(before), 1.5 * DensityOf(d).leastGap - 1e-6) << ToString(d) << " phrase " << phrase;
    }
  }
}

// A slow hymn in half and whole notes has fewer notes than HARD has gates: the beats it holds
// through carry the rest, and a gate on a long note leaves room after it.
TEST(Charter, ASparseTuneIsFilledOnItsBeatsWithRoomAfterLongNotes) {
  const MidiFile file = ReadPath(std::filesystem::path(GLYPH_TEST_FIXTURES) / "midi" / "Slow_Hymn.mid");
  for (DIFFICULTY_TAG d : kChartDifficulties) {
    auto chart = ChartLevel(file, d);
    ASSERT_TRUE(chart) << chart.message();
    const auto& entries = chart->level.Obstacles;
    for (size_t i = 1; i + 2 < entries.size(); ++i) {
      const NoteData& n = *entries[i].note_data;
      const double room = std::max(DensityOf(d).leastGap, std::min(0.8 * n.duration, 1.5 * DensityOf(d).leastGap));
      EXPECT_GE(entries[i + 1].note_data->timeAppear - n.timeAppear, room - 1e-4) << ToString(d) << " at " << n.timeAppear;
    }
  }
}

TEST(Charter, AFileWithItsOwnChartKeepsItOnEachDifficultysTab) {
  std::vector<test::SimpleNote> chart;
  for (int i = 0; i < 40; ++i) {
    chart.push_back({60 + i % 5, 4.0 + i * 2.0, 0.5});  // Easy
    chart.push_back({72 + (i + 1) % 5, 4.0 + i * 2.0 + 1, 0.5});  // Medium
  }
  const MidiFile file = Read(test::ChartSong("Charted", 120, RisingAndFalling(20), chart));
  for (auto [d, base] : {std::pair{DIFFICULTY_TAG::EASY, 60}, {DIFFICULTY_TAG::MEDIUM, 72}, {DIFFICULTY_TAG::HARD, 72}}) {
    auto level = ChartLevel(file, d);  // no Hard tab: the nearest one that has notes
    ASSERT_TRUE(level) << level.message();
    EXPECT_TRUE(level->fromChartTrack);
    ASSERT_EQ(level->level.Obstacles.size(), 40u) << ToString(d);
    for (const ObstacleData& e : level->level.Obstacles)
      EXPECT_EQ(e.note_data->numberNoteID, base + e.note_data->stringIndex) << ToString(d);
  }
  auto melody = ChartLevel(file, DIFFICULTY_TAG::MEDIUM, ChartSource::Melody);
  ASSERT_TRUE(melody) << melody.message();
  EXPECT_FALSE(melody->fromChartTrack);
}

// The figure holds its start shape until something is drawn: a first gate asking for it would be
// passed without drawing.
TEST(Charter, TheFirstGateAsksForAShapeTheFigureDoesNotHold) {
  std::vector<std::pair<std::string, MidiFile>> files;
  for (const auto& path : test::ReadableMidiSongs()) files.emplace_back(path.filename().string(), ReadPath(path));
  std::vector<test::SimpleNote> chart;
  for (int i = 0; i < 40; ++i) chart.push_back({60 + (i * 3) % 5, 4.0 + i * 2.0, 0.5});
  files.emplace_back("a chart track", Read(test::ChartSong("Charted", 120, RisingAndFalling(20), chart)));
  size_t checked = 0;
  for (const auto& [name, file] : files) {
    for (ChartSource source : {ChartSource::Melody, ChartSource::FileFirst}) {
      for (DIFFICULTY_TAG d : kChartDifficulties) {
        auto level = ChartLevel(file, d, source);
        if (!level) continue;  // a file with nothing to chart says why elsewhere
        const std::vector<ChartGate> gates = Gates(level->level);
        ASSERT_FALSE(gates.empty()) << name;
        const ChartGate first = *std::min_element(gates.begin(), gates.end(),
                                                  [](const ChartGate& a, const ChartGate& b) { return a.time < b.time; });
        EXPECT_NE(ToString(first.shape), ToString(GameConstants::FigureStartShape))
            << name << " " << ToString(d) << (level->fromChartTrack ? " (its chart)" : "") << " at " << first.time << " s";
        ++checked;
      }
    }
  }
  EXPECT_GE(checked, 3u * 8);
}

TEST(Charter, FilesWithNothingToChartSayWhy) {
  test::MidiBuilder drums(1, 480);
  auto& kit = drums.AddTrack();
  for (int i = 0; i < 30; ++i) kit.Note(480u * i, 60, 9, 36, 100);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"drums only", drums.Build(), "no melodic notes"},
      {"notes only in the first second", test::ChartSong("Short", 120, {{60, 0, 1}, {62, 1, 1}}, {}), "the melody has no note after its first 1500 ms"},
  };
  for (const Case& c : cases) {
    auto chart = ChartLevel(Read(c.bytes), DIFFICULTY_TAG::MEDIUM);
    ASSERT_FALSE(chart) << c.name;
    EXPECT_NE(chart.message().find(c.error), std::string::npos) << c.name << ": " << chart.message();
  }
}

struct StatsCase {
  const char* name;
  std::vector<ChartGate> gates;
  ChartStats expected;
};

TEST(ChartStats, CountGatesRunsGapsAndBeats) {
  using S = SHAPE;
  const std::vector<double> beats = {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4};  // 120 BPM
  const StatsCase cases[] = {
      {"none", {}, {}},
      {"one", {{1, 2, S::V}}, {.gates = 1, .lines = 1, .shapes = 1, .longestRun = 1, .onBeat = 1}},
      {"a run of three, off the beat once",
       {{0.5, 0, S::V}, {1.0, 1, S::V}, {1.3, 1, S::V}, {2.5, 4, S::L}},
       {.gates = 4, .gatesPerMinute = 120, .lines = 3, .shapes = 2, .longestRun = 3, .leastGap = 0.3,
        .medianGap = 0.5, .onBeat = 0.75}},
  };
  for (const StatsCase& c : cases) {
    const ChartStats s = StatsOf(c.gates, beats);
    EXPECT_EQ(s.gates, c.expected.gates) << c.name;
    EXPECT_NEAR(s.gatesPerMinute, c.expected.gatesPerMinute, 1e-9) << c.name;
    EXPECT_EQ(s.lines, c.expected.lines) << c.name;
    EXPECT_EQ(s.shapes, c.expected.shapes) << c.name;
    EXPECT_EQ(s.longestRun, c.expected.longestRun) << c.name;
    EXPECT_NEAR(s.leastGap, c.expected.leastGap, 1e-9) << c.name;
    EXPECT_NEAR(s.medianGap, c.expected.medianGap, 1e-9) << c.name;
    EXPECT_NEAR(s.onBeat, c.expected.onBeat, 1e-9) << c.name;
  }
}

}  // namespace
}  // namespace glyph

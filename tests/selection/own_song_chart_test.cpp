// A player's own MIDI file made into a song: its title as the card shows it, its cards' keys, its
// levels in three difficulties (from a chart track, else charted from the melody) placed with room
// to draw, and the files that cannot be played, each with one line that says why.
#include <gtest/gtest.h>

#include <set>

#include "game/charting/charter.h"
#include "game/song/note_generation.h"
#include "game/selection/own_song_chart.h"
#include "game/selection/own_song_names.h"
#include "tests/support/midi_builder.h"

namespace glyph {
namespace {

using test::ChartSong;
using test::SimpleNote;

// A melody of half notes (a second apart at 120 BPM) walking up and down an octave, `beats` long.
std::vector<SimpleNote> Melody(int beats) {
  static const int kSteps[] = {60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62};
  std::vector<SimpleNote> notes;
  for (int b = 0; b < beats; b += 2) notes.push_back({kSteps[(b / 2) % 14], double(b), 1.8});
  return notes;
}

struct TitleCase {
  const char* name;
  std::string raw;
  std::string shown;
};

TEST(OwnSongTitle, IsTrimmedEscapedAndShort) {
  const std::string forty(40, 'a');
  const TitleCase cases[] = {
      {"plain", "Evening Walk", "Evening Walk"},
      {"blanks around", "  \tEvening Walk \r\n", "Evening Walk"},
      {"control characters", "Bell\x07 Song\x1b", "Bell\\x07 Song\\x1b"},
      {"C1 control characters", "Csi\xC2\x9B" "2J", "Csi\\xc2\\x9b2J"},
      {"a backslash", "AC\\DC", "AC\\\\DC"},
      {"UTF-8 kept", "Caf\xC3\xA9 \xE2\x99\xAA", "Caf\xC3\xA9 \xE2\x99\xAA"},
      {"bytes that are not UTF-8", "Bad\xFF\xC3(", "Bad\\xff\\xc3("},
      {"forty characters fit", forty, forty},
      {"longer ones are cut", forty + "b", std::string(39, 'a') + "\xE2\x80\xA6"},
      {"a cut never splits an escape", std::string(37, 'a') + "\x01" + "zz", std::string(37, 'a') + "\xE2\x80\xA6"},
      {"characters count, not bytes", std::string(20, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", std::string(20, 'x') + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
  };
  for (const TitleCase& c : cases) EXPECT_EQ(EscapedTitle(c.raw), c.shown) << c.name;
}

TEST(OwnSongTitle, ComesFromTheFirstTrackElseTheFileName) {
  auto named = ChartOwnSong(ChartSong("Evening Walk", 120, Melody(40), {}), "walk");
  ASSERT_TRUE(named) << named.message();
  EXPECT_EQ(named->title, "Evening Walk");
  auto unnamed = ChartOwnSong(ChartSong("   ", 120, Melody(40), {}), "walk\x01home");
  ASSERT_TRUE(unnamed) << unnamed.message();
  EXPECT_EQ(unnamed->title, "walk\\x01home");
}

TEST(OwnSongKey, IsTheFileNameWithoutItsExtension) {
  EXPECT_EQ(OwnSongKey("/home/p/songs/Evening Walk.mid"), "midi:Evening Walk");
  EXPECT_EQ(OwnSongKey("x.y.MIDI"), "midi:x.y");
  EXPECT_TRUE(IsMidiFileName("a.MID"));
  EXPECT_TRUE(IsMidiFileName("a.midi"));
  EXPECT_FALSE(IsMidiFileName("a.mp3"));
  EXPECT_FALSE(IsMidiFileName("mid"));
}

// A name of another encoding, or with control characters, still gives a key of its own, in valid
// UTF-8 and safe to print; different names never share a key.
TEST(OwnSongKey, IsQuotedUTF8AndOneToEachName) {
  const std::pair<std::string, std::string> cases[] = {
      {"Caf\xC3\xA9.mid", "midi:Caf\xC3\xA9"},
      {"caf\xE9" "1\xFF.mid", "midi:caf\\xe91\\xff"},
      {"caf\xE9" "2\xFF.mid", "midi:caf\\xe92\\xff"},
      {"esc\x1B[31mred.mid", "midi:esc\\x1b[31mred"},
      {"back\\xe9slash.mid", "midi:back\\\\xe9slash"},  // not the key of a byte E9
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(OwnSongKey(name), key) << key;
}

TEST(OwnSongKey, EachDifficultyHasItsCardsKeyAndMediumKeepsTheSongs) {
  const struct {
    DIFFICULTY_TAG difficulty;
    const char* key;
  } cards[] = {{DIFFICULTY_TAG::EASY, "midi:Walk/EASY"}, {DIFFICULTY_TAG::MEDIUM, "midi:Walk"}, {DIFFICULTY_TAG::HARD, "midi:Walk/HARD"}};
  for (const auto& c : cards) {
    EXPECT_EQ(OwnSongCardKey("midi:Walk", c.difficulty), c.key);
    const OwnSongCardOf back = SplitOwnSongCardKey(c.key);
    EXPECT_EQ(back.song, "midi:Walk") << c.key;
    EXPECT_EQ(back.difficulty, c.difficulty) << c.key;
  }
  // Keys that name no card of a difficulty are songs' keys as they are.
  for (const char* key : {"midi:Walk/MEDIUM", "midi:Walk/easy", "Level01/HARD", "midi:/HARD/x"}) {
    EXPECT_EQ(SplitOwnSongCardKey(key).song, key);
    EXPECT_EQ(SplitOwnSongCardKey(key).difficulty, DIFFICULTY_TAG::MEDIUM) << key;
  }
}

// A chart track's Medium notes (pitches 72-76) come a quarter of a second apart: every second
// one stays, so two placed objects are always half a second apart.
TEST(OwnSongChart, TakesTheChartTracksMediumTabWithHalfASecondBetweenNotes) {
  std::vector<SimpleNote> chart;
  for (int i = 0; i < 40; ++i) chart.push_back({72 + i % 5, i * 0.5, 0.25});  // at 120 BPM: 0.25 s apart
  chart.push_back({60, 3, 1});  // the Easy tab: not read
  auto song = ChartOwnSong(ChartSong("Charted", 120, Melody(24), chart), "charted");
  ASSERT_TRUE(song) << song.message();
  EXPECT_TRUE(song->fromChartTrack);
  const LevelData& medium = song->levels[size_t(DIFFICULTY_TAG::MEDIUM)];
  ASSERT_EQ(medium.Obstacles.size(), 20u);
  for (size_t i = 0; i < medium.Obstacles.size(); ++i) {
    const NoteData& n = *medium.Obstacles[i].note_data;
    EXPECT_FLOAT_EQ(n.timeAppear, 0.5f * static_cast<float>(i));
    EXPECT_EQ(n.stringIndex, static_cast<int>(2 * i) % 5);
  }
}

TEST(OwnSongChart, WithoutAChartEachDifficultyIsChartedFromTheMelody) {
  const auto bytes = ChartSong("Plain", 120, Melody(160), {});
  auto song = ChartOwnSong(bytes, "plain");
  ASSERT_TRUE(song) << song.message();
  EXPECT_FALSE(song->fromChartTrack);
  auto file = ReadMidi(bytes);
  ASSERT_TRUE(file);
  size_t fewer = 0;
  for (size_t d = 0; d < kChartDifficulties.size(); ++d) {
    auto expected = ChartLevel(*file, kChartDifficulties[d]);
    ASSERT_TRUE(expected) << expected.message();
    EXPECT_TRUE(SameEntries(song->levels[d], expected->level)) << ToString(kChartDifficulties[d]);
    std::set<int> lines;
    for (const ObstacleData& e : song->levels[d].Obstacles) lines.insert(e.note_data->stringIndex);
    EXPECT_EQ(lines.size(), 5u) << ToString(kChartDifficulties[d]);
    EXPECT_GT(song->levels[d].Obstacles.size(), fewer) << "a harder difficulty has more gates";
    fewer = song->levels[d].Obstacles.size();
  }
}

// When most of a song sits on the top line, turning it into coins would leave little to draw.
TEST(OwnSongChart, ATopLineThatCarriesTheSongStaysObstacles) {
  std::vector<SimpleNote> chart;
  for (int i = 0; i < 12; ++i) chart.push_back({i % 2 ? 76 : 72, double(i), 0.5});  // half on line 4
  auto song = ChartOwnSong(ChartSong("Top", 120, Melody(12), chart), "top");
  ASSERT_TRUE(song) << song.message();
  for (const LevelData& level : song->levels)
    for (const ObstacleData& e : level.Obstacles) EXPECT_NE(e.Obstacle, SHAPE::COIN);
}

struct BadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* error;  // a part of the one-line message
};

TEST(OwnSongChart, FilesThatCannotBePlayedSayWhy) {
  test::MidiBuilder endless(1, 480);
  endless.AddTrack().Name("Endless").TempoBpm(0, 120).Note(0, 480, 0, 60, 100).EndOfTrack(480u * 2 * 14401);
  test::MidiBuilder drumsOnly(1, 480);
  auto& kit = drumsOnly.AddTrack();
  kit.Name("Kit");
  for (int i = 0; i < 30; ++i) kit.Note(480u * i, 60, 9, 36, 100);
  const BadCase cases[] = {
      {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, "not a Standard MIDI File"},
      {"cut short", test::MidiBuilder::Cut(ChartSong("Cut", 120, Melody(20), {}), 40), "remain"},
      {"no melody", drumsOnly.Build(), "no melodic notes"},
      {"two notes", ChartSong("Two", 120, Melody(4), {}), "too few notes"},
      {"longer than four hours", endless.Build(), "(four hours) a song may last"},
  };
  for (const BadCase& c : cases) {
    auto song = ChartOwnSong(c.bytes, "bad");
    ASSERT_FALSE(song) << c.name;
    EXPECT_NE(song.message().find(c.error), std::string::npos) << c.name << ": " << song.message();
    EXPECT_EQ(song.message().find('\n'), std::string::npos) << c.name;
  }
}

}  // namespace
}  // namespace glyph

// players_files.cpp: files like those a player brings to the game, written for the charter's tests:
// no chart track, the tune hidden among other voices.
//   Ostinato Walk  A minor, 112 BPM: a clarinet tune over a marimba that plays two notes, A3 and E4,
//                  every eighth (more notes than the tune has), a bass and a kit
//   Slow Hymn      F major, 66 BPM: an organ hymn in half and whole notes over held chords, fewer
//                  notes than a HARD chart has gates
#include "tools/glyphrun-songwriter/composer.h"

namespace songwriter {
namespace {

using Drums = std::vector<std::pair<int, std::string>>;
constexpr int kKick = 36, kSnare = 38, kClosedHat = 42;

std::string Repeat(const std::string& bar, int bars) {
  std::string out;
  for (int i = 0; i < bars; ++i) out += (i ? " | " : "") + bar;
  return out;
}

SongSheet OstinatoWalk() {
  SongSheet song{
      .title = "Ostinato Walk", .fileName = "Ostinato_Walk.mid", .levelKey = "",
      .bpm = 112, .keySharps = 0, .minor = true,
      .melody = {"Clarinet", 0, 71, 100, 64, 40, 0},
      .bass = {"Bass", 2, 33, 96, 64, 15, 0},
      .counter = {"Marimba", 1, 12, 90, 50, 30, 0},
      .drumPatterns = {{"beat", Drums{{kKick, "x.......x......."}, {kSnare, "....x.......x..."},
                                      {kClosedHat, "x.x.x.x.x.x.x.x."}}}},
      .bassPatterns = {{"half", "R.......5......."}},
      .counterMelodies = {{"two notes", Repeat("a3:2 e4:2 a3:2 e4:2 a3:2 e4:2 a3:2 e4:2", 8)},
                          {"two notes short", Repeat("a3:2 e4:2 a3:2 e4:2 a3:2 e4:2 a3:2 e4:2", 2)}},
      .seed = 0x0571,
      .chartTrack = false,
  };
  const std::vector<std::string> chords = {"Am", "Am", "Dm", "Em", "F", "G", "Dm", "E"};
  const std::string verseA =
      "a4:4 c5:4 e5:4 d5:4 | c5:4 b4:4 a4:8 | e5:4 g5:4 a5:4 g5:4 | e5:8 r:8 | "
      "d5:4 e5:4 f5:4 e5:4 | d5:4 c5:4 b4:8 | c5:4 b4:4 a4:4 g4:4 | a4:8 r:8";
  const std::string verseB =
      "e5:2 e5:2 d5:4 c5:4 d5:4 | e5:4 a5:4 g5:8 | f5:2 e5:2 d5:4 e5:4 f5:4 | g5:12 r:4 | "
      "a5:4 g5:4 f5:4 e5:4 | d5:4 e5:4 c5:8 | b4:4 c5:4 d5:4 b4:4 | a4:12 r:4";
  const std::string chorus =
      "c6:4 b5:4 a5:8 | g5:4 a5:4 e5:8 | f5:4 g5:4 a5:4 b5:4 | c6:12 r:4 | "
      "b5:4 a5:4 g5:4 f5:4 | e5:4 d5:4 c5:8 | d5:4 e5:4 c5:4 b4:4 | a4:12 r:4";
  const Section intro{.name = "Intro", .part = Part::Intro, .chords = {"Am", "Am"}, .melody = "",
                      .drums = "beat", .bass = "half", .counter = "two notes short", .energy = 1};
  const auto verse = [&](std::string name, std::string melody, int energy) {
    return Section{.name = std::move(name), .part = Part::Verse, .chords = chords, .melody = std::move(melody),
                   .drums = "beat", .bass = "half", .counter = "two notes", .energy = energy};
  };
  song.sections = {intro, verse("Verse 1", verseA, 2), verse("Verse 2", verseB, 2), verse("Chorus", chorus, 3),
                   verse("Verse 3", verseA, 2), Ending("Am", "a4")};
  song.sections.back().comp = "";
  song.sections.back().pad = "";
  return song;
}

SongSheet SlowHymn() {
  SongSheet song{
      .title = "Slow Hymn", .fileName = "Slow_Hymn.mid", .levelKey = "",
      .bpm = 66, .keySharps = -1, .minor = false,
      .melody = {"Organ", 0, 19, 100, 64, 70, 0},
      .bass = {"Pedal", 2, 19, 80, 64, 70, 0},
      .pad = {"Choir", 3, 52, 70, 64, 80, 0},
      .bassPatterns = {{"whole", "R..............."}},
      .padPatterns = {{"whole", "x..............."}},
      .seed = 0x4711,
      .chartTrack = false,
  };
  const std::vector<std::string> chords = {"F", "C", "Dm", "Bb", "F", "Gm", "C", "F"};
  const std::string lineA = "f4:8 a4:8 | g4:8 e4:8 | f4:8 d4:8 | d4:16 | c5:8 a4:8 | bb4:8 g4:8 | g4:8 e4:8 | f4:16";
  const std::string lineB = "a4:8 c5:8 | e5:8 c5:8 | d5:8 a4:8 | bb4:16 | a4:4 c5:4 f5:8 | d5:8 bb4:8 | c5:8 e4:8 | f4:16";
  const auto verse = [&](std::string name, std::string melody) {
    return Section{.name = std::move(name), .part = Part::Verse, .chords = chords, .melody = std::move(melody),
                   .bass = "whole", .pad = "whole", .energy = 2};
  };
  song.sections = {verse("Verse 1", lineA), verse("Verse 2", lineB), verse("Verse 3", lineA), Ending("F", "f4")};
  song.sections.back().comp = "";
  song.sections.back().drums = "";
  return song;
}

}  // namespace

std::vector<SongSheet> PlayersFiles() {
  std::vector<SongSheet> songs = {OstinatoWalk(), SlowHymn()};
  for (SongSheet& song : songs) AddCommonPatterns(song);
  return songs;
}

}  // namespace songwriter

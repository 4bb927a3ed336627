// The level generator: what each filter mode places, the first/last-entry rule, the goal, the
// colours, the templates chosen, the designer's edits read back, the song files and the song.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/world.h"
#include "game/core/player_options.h"
#include "game/level/level_customization_manager.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"
#include "tests/level/level_placement_fixture.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

using test::Entry;
using test::PlacementTest;

// ---- What each filter mode places -------------------------------------------------------------

struct PlacementCase {
  // Becomes the last part of the test's name through the lambda at the end of the suite, so it
  // must be unique within the list and hold only letters, digits or underscores.
  const char* name;
  std::vector<Entry> entries;
  // Lines to switch on. Their order here does not matter to the placement; an empty list places
  // nothing, not even the goal.
  std::vector<int> lines;
  FILTER_MODE mode;
  // The goal is not among them: it is counted apart, so an empty list can still go with one goal.
  std::vector<int> placed;  // entry indices, in placement order
};

// Seven entries on line 0: 0 and 6 are never placed, so 1..5 are the eligible ones.
std::vector<Entry> SevenOnLineZero(std::initializer_list<int> skipped = {}) {
  // Entry i appears at 1 + i seconds, so the last one, entry 6, is at 7 s. The values in `skipped`
  // are entry indices and must stay below 7, since the vector is indexed without a check.
  std::vector<Entry> out;
  for (int i = 0; i < 7; ++i) out.push_back({1.0f + i, 0});
  for (int i : skipped) out[static_cast<size_t>(i)].skip = true;
  return out;
}

// PlacementTest is a test fixture already, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class FilterModes : public PlacementTest, public ::testing::WithParamInterface<PlacementCase> {};

// The level, the line switches and the mode are all set before the first Step, because the
// generator places the level during that frame. Indices are compared as an ordered list, so a case
// fails on the wrong order as well as on the wrong choice.
TEST_P(FilterModes, PlacesTheExpectedEntries) {
  const PlacementCase& c = GetParam();
  generator->Level = test::MakeLevel(c.entries);
  for (int line : c.lines) generator->SetLine(line, true);
  generator->LevelFilterMode = c.mode;
  world->Step();
  EXPECT_EQ(PlacedIndices(), c.placed);
  // One goal however many lines are on, even where the notes leave no obstacle to place.
  EXPECT_EQ(GoalCount(), c.lines.empty() ? 0 : 1);
}

// In the alternating modes the turn is counted over the eligible entries of a line before the skip
// mark is looked at. With entries 1 to 5 eligible and 1 skipped, the turns fall on 1, 3 and 5;
// entry 1 is left out and 3 and 5 remain, where counting only unskipped entries would give 2 and
// 4. In SELECTED there is no turn: skipping 2 and 5 leaves 1, 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Level, FilterModes,
    ::testing::Values(
        PlacementCase{"OneEntryOnlyGoal", {{2, 0}}, {0}, FILTER_MODE::NONE, {}},
        PlacementCase{"TwoEntriesOnlyGoal", {{1, 0}, {2, 0}}, {0}, FILTER_MODE::NONE, {}},
        PlacementCase{"NotesOnAnotherLineOnlyGoal", {{1, 3}, {2, 3}, {3, 3}, {4, 3}}, {0}, FILTER_MODE::NONE, {}},
        PlacementCase{"NoneAllButFirstAndLast", SevenOnLineZero({2}), {0}, FILTER_MODE::NONE, {1, 2, 3, 4, 5}},
        PlacementCase{"OneEachTwoFirstThirdFifth", SevenOnLineZero(), {0}, FILTER_MODE::ONE_EACH_TWO, {1, 3, 5}},
        PlacementCase{"SelectedLeavesSkipped", SevenOnLineZero({2, 5}), {0}, FILTER_MODE::SELECTED, {1, 3, 4}},
        PlacementCase{"OneEachTwoSelectedSkipUsesItsTurn", SevenOnLineZero({1}), {0},
                      FILTER_MODE::ONE_EACH_TWO_SELECTED, {3, 5}},
        PlacementCase{"SkipIgnoredWithoutSelecting", SevenOnLineZero({1, 3}), {0}, FILTER_MODE::ONE_EACH_TWO, {1, 3, 5}},
        // Line 0 holds entries 1, 2, 3 (eligible 1..3), line 1 holds 4, 5, 6: the alternation
        // starts afresh with a candidate on line 1.
        PlacementCase{"AlternationRestartsPerLine",
                      {{0.5f, 0}, {1, 0}, {2, 0}, {3, 0}, {1.5f, 1}, {2.5f, 1}, {3.5f, 1}, {9, 1}},
                      {0, 1}, FILTER_MODE::ONE_EACH_TWO, {1, 3, 4, 6}},
        // Lines are placed in line order whatever the list order.
        PlacementCase{"LinesInLineOrder", {{0.5f, 2}, {1, 2}, {2, 0}, {3, 2}, {4, 0}, {9, 0}}, {2, 0},
                      FILTER_MODE::NONE, {2, 4, 1, 3}},
        PlacementCase{"CoinsTakeTheirTurn",
                      {{0.5f, 0}, {1, 0, false, SHAPE::COIN}, {2, 0}, {3, 0, false, SHAPE::COIN}, {9, 0}}, {0},
                      FILTER_MODE::ONE_EACH_TWO, {1, 3}},
        PlacementCase{"NoLineSwitchPlacesNothing", SevenOnLineZero(), {}, FILTER_MODE::NONE, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Where and what ---------------------------------------------------------------------------

TEST_F(PlacementTest, ObjectsStandOnTheCentreLineAtSevenTimesTheirTime) {
  // An entry reads as time, line, skip and shape. The ones at 0.5 s and 10 s are the first and
  // last of the list, so only the three between them become objects.
  Start({{0.5f, 0}, {1.25f, 0, true}, {2, 0, false, SHAPE::X}, {3, 0, false, SHAPE::COIN}, {10, 0}}, {0});
  auto placed = Placed();
  ASSERT_EQ(placed.size(), 3u);
  // Seven units for each second: 1.25 s gives 8.75, 2 s gives 14 and 3 s gives 21.
  const float z[] = {8.75f, 14, 21};
  for (size_t i = 0; i < placed.size(); ++i) {
    Vec3 p = placed[i]->transform().position();
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    EXPECT_FLOAT_EQ(p.z, z[i]);
    EXPECT_EQ(placed[i]->transform().parent(), &worldParent->transform());
  }
  // The skip mark did not keep this entry off the road in this mode. It is copied to the tag, from
  // where SynchWithLevel reads it back.
  EXPECT_TRUE(placed[0]->GetComponent<EnemyTag>()->skip);
  EXPECT_FALSE(placed[1]->GetComponent<EnemyTag>()->skip);
  // The generator writes index and skip, never the template's shape.
  EXPECT_EQ(placed[1]->GetComponent<EnemyTag>()->Shape, SHAPE::X);
  EXPECT_EQ(placed[2]->GetComponent<EnemyTag>()->Shape, SHAPE::COIN);
  EXPECT_FLOAT_EQ(LevelGenerator::GetZPosition(10), 70);
}

TEST_F(PlacementTest, TemplatesFollowTheCarrierModeAndCoinsAnyMode) {
  // No carrier: debug_obstacle_type decides.
  generator->debug_obstacle_type = LEVEL_OBSTACLES::PATTERN;
  // Three ways to a template: shape and mode both match, a coin is matched by shape alone, and a
  // shape with no template at all falls back to the first of the catalogue, whatever its shape or
  // mode.
  Start({{0.5f, 0}, {1, 0, false, SHAPE::X}, {2, 0, false, SHAPE::COIN}, {3, 0, false, SHAPE::HOOK}, {9, 0}}, {0});
  auto placed = Placed();
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0]->name, "X/PATTERN");
  EXPECT_EQ(placed[1]->name, "COIN/PATTERN");     // asked without a mode
  EXPECT_EQ(placed[2]->name, "SEVEN/PANEL");      // no HOOK template: the catalogue's first

  // A carrier's mode wins over the debug setting.
  GameObject* carrierObject = world->CreateObject("Carrier");
  // The carrier is added after the first placement, so the change shows only once the level is
  // generated again: its mode is looked up at generation, not kept from the start.
  auto* carrier = carrierObject->AddComponent<LevelCustomizationManager>();
  carrier->SetObstacleType(LEVEL_OBSTACLES::PANEL);
  generator->GenerateFilteredLevel();
  placed = Placed();
  // Still three, not six: generating again replaces the objects of the previous run.
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0]->name, "X/PANEL");
  // The carrier asks for PANEL, yet the coin keeps its template, since coins are chosen without
  // regard to the mode.
  EXPECT_EQ(placed[1]->name, "COIN/PATTERN");
}

// ---- The goal ---------------------------------------------------------------------------------

TEST_F(PlacementTest, GoalAtTheLastNote) {
  Start({{1, 0}, {20, 0}, {40, 0}, {60, 0}}, {0});
  ASSERT_NE(GoalObject(), nullptr);
  // The last note is at 60 s, and 60 × 7 = 420.
  EXPECT_FLOAT_EQ(GoalObject()->transform().position().z, 420);
  EXPECT_EQ(PlacedIndices(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(generator->GoalSpawned);
  // Code that walks SpawnedItems therefore meets the goal before any obstacle and has to tell it
  // apart.
  EXPECT_EQ(generator->SpawnedItems.front().get(), GoalObject());  // placed first
}

TEST_F(PlacementTest, CustomGoalPositionWhateverTheNotes) {
  generator->UseCustomGoalPosition = true;
  // A position along the road, not a time: it is used as it stands, without the factor of seven.
  generator->custom_goalPosition = 250;
  Start({{1, 0}, {20, 0}, {40, 0}, {60, 0}}, {0});
  EXPECT_FLOAT_EQ(GoalObject()->transform().position().z, 250);
  // Moving the goal does not free the last entry for placing; entries 0 and 3 stay out as before.
  EXPECT_EQ(PlacedIndices(), (std::vector<int>{1, 2}));
}

TEST_F(PlacementTest, GoalWithSeveralLinesStandsAtTheLatestNote) {
  // A level grouped by line: line 0 runs to 10 s, line 1 (last in the list) only to 5.5 s. The
  // goal belongs after the song's last note, not after line 1's.
  Start({{1, 0}, {4, 0}, {7, 0}, {10, 0}, {1.5f, 1}, {3, 1}, {5.5f, 1}}, {0, 1});
  ASSERT_NE(GoalObject(), nullptr);
  EXPECT_FLOAT_EQ(GoalObject()->transform().position().z, 70);
  // Entry 3 (10 s) sets the goal and is not placed; entry 6 is the list's last: not placed either.
  EXPECT_EQ(PlacedIndices(), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(GoalCount(), 1);
}

TEST_F(PlacementTest, GoalEntryIsTheLastOfEqualLatestTimes) {
  generator->Level = test::MakeLevel({{1, 0}, {8, 0}, {2, 1}, {8, 1}, {3, 1}});
  // Entries 1 and 3 both appear at 8 s, and the higher index wins. The answer comes from Level
  // alone, before anything has been placed.
  EXPECT_EQ(generator->GoalEntryIndex(), 3);
  generator->SetLine(0, true);
  generator->SetLine(1, true);
  world->Step();
  // Entry 1 shares the goal's time but is not the goal entry, so it is placed. Entry 0 is the
  // first, 3 sets the goal and 4 is the last of the list.
  EXPECT_EQ(PlacedIndices(), (std::vector<int>{1, 2}));
  EXPECT_FLOAT_EQ(GoalObject()->transform().position().z, 56);
}

// With no note there is no place for the goal, so the generator logs an error and leaves
// GoalSpawned false, even though a line is switched on.
TEST_F(PlacementTest, EmptyLevelWithoutCustomGoalPlacesNothing) {
  Start({}, {0});
  EXPECT_TRUE(generator->SpawnedItems.empty());
  EXPECT_FALSE(generator->GoalSpawned);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing placed"));
}

// A custom position needs no note, so an empty level still gets its goal, and only one although
// two lines are on.
TEST_F(PlacementTest, EmptyLevelWithCustomGoalPlacesTheGoal) {
  generator->UseCustomGoalPosition = true;
  generator->custom_goalPosition = 30;
  Start({}, {0, 1});
  ASSERT_EQ(GoalCount(), 1);
  EXPECT_FLOAT_EQ(GoalObject()->transform().position().z, 30);
}

// ---- Colours ----------------------------------------------------------------------------------

TEST_F(PlacementTest, ColoursAreDealtInTurnAndRunOnAcrossRegenerations) {
  // Entries 1 to 4 are coloured markers and 5 is a coin; the first and the last, 0 and 6, are only
  // there to be left out. The coin comes last among the placed objects although its time is 1.5 s,
  // because placement follows the list and not the time.
  std::vector<Entry> entries{{0.5f, 0}};
  for (int i = 0; i < 4; ++i) entries.push_back({1.0f + i, 0});
  entries.push_back({1.5f, 0, false, SHAPE::COIN});  // no "TAG Sprite": takes no colour
  entries.push_back({9, 0});
  Start(entries, {0});
  auto placed = Placed();
  ASSERT_EQ(placed.size(), 5u);
  auto colourOf = [](GameObject* o) { return o->transform().Find("TAG Sprite")->gameObject()->GetComponent<SpriteRenderer>()->color; };
  auto glowOf = [](GameObject* o) {
    return o->transform().Find("TAG Sprite/Glow")->gameObject()->GetComponent<SpriteRenderer>()->color;
  };
  EXPECT_EQ(colourOf(placed[0]), Color(1, 0, 0));
  EXPECT_EQ(colourOf(placed[1]), Color(0, 1, 0));
  EXPECT_EQ(colourOf(placed[2]), Color(0, 0, 1));
  EXPECT_EQ(colourOf(placed[3]), Color(1, 0, 0));  // the fourth takes the first again
  // The glow takes its marker's colour with an alpha of 0.2.
  EXPECT_EQ(glowOf(placed[1]), Color(0, 1, 0, 0.2f));
  // Four markers were dealt from three colours, so the next index is 4 mod 3 = 1. The coin did not
  // move it on.
  EXPECT_EQ(generator->currentColor, 1);
  generator->GenerateFilteredLevel();
  EXPECT_EQ(colourOf(Placed()[0]), Color(0, 1, 0));  // the index runs on
}

TEST_F(PlacementTest, MissingGlowOrColoursAreReportedNotRead) {
  // A marker with a sprite to colour but no glow. At the front of the catalogue it is also the
  // template that a request without a match would fall back to.
  catalogue->ObstaclesPrefas.insert(catalogue->ObstaclesPrefas.begin(),
                                    {test::Marker(SHAPE::V, LEVEL_OBSTACLES::PANEL, true, false), SHAPE::V,
                                     LEVEL_OBSTACLES::PANEL});
  Start({{0.5f, 0}, {1, 0, false, SHAPE::V}, {9, 0}}, {0});
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no \"Glow\""));
  // An empty palette leaves no colour to deal. The generator reports that and still places the
  // object, as the count below shows.
  generator->obstacleColors.clear();
  generator->GenerateFilteredLevel();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no obstacle colours"));
  EXPECT_EQ(Placed().size(), 1u);
}

// ---- Clearing and reading the designer's edits back -------------------------------------------

TEST_F(PlacementTest, ClearLevelDestroysAtOnce) {
  Start(SevenOnLineZero(), {0});
  // Passing true counts the goal as well: five obstacles and one goal.
  auto placed = Placed(true);
  ASSERT_EQ(placed.size(), 6u);
  EXPECT_TRUE(generator->CanSync());
  // Ref can be asked whether its object still lives, which the raw pointers in `placed` cannot. No
  // frame runs between ClearLevel and the check, so a destruction put off to the end of the frame
  // would fail here.
  Ref<GameObject> first(placed[0]);
  generator->ClearLevel();
  EXPECT_FALSE(first.alive());
  EXPECT_TRUE(generator->SpawnedItems.empty());
  EXPECT_FALSE(generator->GoalSpawned);
  EXPECT_FALSE(generator->CanSync());
  // The goal hangs under the same parent, so zero children means that it went too.
  EXPECT_EQ(worldParent->transform().childCount(), 0);
}

TEST_F(PlacementTest, SynchWithLevelStoresShapeAndSkip) {
  // SELECTED is needed for the skip edit to show on the road; in NONE a skipped entry is placed
  // all the same.
  Start(SevenOnLineZero(), {0}, FILTER_MODE::SELECTED);
  auto placed = Placed();
  placed[0]->GetComponent<EnemyTag>()->Shape = SHAPE::X;  // the designer's edits
  placed[2]->GetComponent<EnemyTag>()->skip = true;
  // Copies each living object's shape and skip into the entry named by its tag's index, then
  // generates the level anew. Take the objects from Placed() again afterwards rather than reuse
  // pointers from before.
  generator->SynchWithLevel();
  EXPECT_EQ(generator->Level.Obstacles[1].Obstacle, SHAPE::X);
  EXPECT_TRUE(generator->Level.Obstacles[3].skip);
  EXPECT_EQ(PlacedIndices(), (std::vector<int>{1, 2, 4, 5}));  // the marked one is gone
  EXPECT_EQ(GoalCount(), 1);
}

TEST_F(PlacementTest, SynchWithLevelPassesOverDestroyedObjects) {
  Start(SevenOnLineZero(), {0});
  auto placed = Placed();
  // Edited first and destroyed after, so that X would show up in the level if the dead object were
  // still read.
  placed[1]->GetComponent<EnemyTag>()->Shape = SHAPE::X;
  world->DestroyImmediate(placed[1]);  // met by the figure, removed from the road
  generator->SynchWithLevel();
  EXPECT_EQ(generator->Level.Obstacles[2].Obstacle, SHAPE::SEVEN);
  // Entry 2 is back on the road with its old shape: losing the object does not remove its entry.
  EXPECT_EQ(PlacedIndices(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(PlacementTest, SynchWithLevelPassesOverIndicesOfAnotherLevel) {
  Start(SevenOnLineZero(), {0});
  Placed()[4]->GetComponent<EnemyTag>()->Shape = SHAPE::X;  // index 5
  Placed()[0]->GetComponent<EnemyTag>()->Shape = SHAPE::X;  // index 1
  // Objects are matched to entries by index alone. Of the indices 1 to 5 on the road only 1 and 2
  // exist in the new level: the edit of index 1 lands in its entry 1, while that of index 5 is
  // reported and dropped.
  generator->Level = test::MakeLevel({{1, 0}, {2, 0}, {3, 0}});  // a shorter level loaded since
  generator->SynchWithLevel();
  ASSERT_EQ(generator->Level.Obstacles.size(), 3u);
  EXPECT_EQ(generator->Level.Obstacles[1].Obstacle, SHAPE::X);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "index 5 lies outside the level"));
  EXPECT_EQ(PlacedIndices(), (std::vector<int>{1}));
}

// ---- Reading the song file (authoring) --------------------------------------------------------

class SongFileTest : public PlacementTest {
 protected:
  // The base fixture is set up first; then the data path is pointed at this test's own folder,
  // with the StreamingAssets folder that WriteSong needs.
  void SetUp() override {
    PlacementTest::SetUp();
    Folders::SetDataPath(content.path());
    std::filesystem::create_directories(content / "StreamingAssets");
  }
  // The folder settings are static and would otherwise carry this test's temporary folder into the
  // next one.
  void TearDown() override { Folders::Configure("", "", ""); }
  std::vector<uint8_t> Chart() {
    // A chart with notes of the Easy tab on lines 1 and 3 (pitches 61 and 63).
    return test::ChartSong("Song", 120, {{60, 0, 1}}, {{61, 1, 0.5}, {63, 2, 0.5}, {61, 3, 0.5}, {63, 4, 0.5}});
  }
  void WriteSong(const std::string& name, const std::vector<uint8_t>& bytes) {
    // A failed ASSERT in a helper leaves only the helper, and it compiles only in a function
    // returning void.
    ASSERT_TRUE(WriteFileAtomic(content / "StreamingAssets" / name, std::string(bytes.begin(), bytes.end())));
  }
  // True means that loading came to an end, not that it succeeded: a missing file gives true as
  // well, so callers check SongData or the log. False means it was still loading after 5000
  // frames, which is at least five seconds of waiting.
  bool LoadAndWait() {
    generator->Load();
    // The read runs on a worker thread: give it wall-clock time between frames.
    for (int frame = 0; frame < 5000 && generator->loading(); ++frame) {
      world->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !generator->loading();
  }
  test::TempDir content;
};

TEST_F(SongFileTest, LoadReadsTheTabAndLogsTheListing) {
  WriteSong("Song.mid", Chart());
  generator->fileName = "Song.mid";
  generator->DifficultyLevel = NoteTab::Easy;
  ASSERT_TRUE(LoadAndWait());
  // The four Easy notes only; the song's own note of pitch 60 is not among them.
  ASSERT_EQ(generator->SongData.size(), 4u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Size Of File:" + std::to_string(Chart().size())));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Here is the result of Content Tool"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "Each Note of content 2 important key are: <timeAppear>: Time It Appeare and  "
                           "<stingIndex>: line index (max=5 line)"));
  // Each row is the note's place in the list, its line and its time in seconds, separated by tabs.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "ID\tIndex\t TimeAppear:\n0\t1\t0.5\n1\t3\t1"));
}

TEST_F(SongFileTest, MissingSongFileLeavesSongDataAndNamesTheFile) {
  WriteSong("Song.mid", Chart());
  generator->fileName = "Song.mid";
  generator->DifficultyLevel = NoteTab::Easy;
  ASSERT_TRUE(LoadAndWait());
  ASSERT_EQ(generator->SongData.size(), 4u);
  // The first load logged a "Size Of File:" line too; without clearing, the check below that
  // nothing reached the reader would find that one.
  log.Clear();
  generator->fileName = "Missing.mid";
  ASSERT_TRUE(LoadAndWait());
  EXPECT_EQ(generator->SongData.size(), 4u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing.mid"));
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "Size Of File:"));  // nothing went to the reader
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Error:"));
}

TEST_F(SongFileTest, UnreadableContentIsReportedByTheReader) {
  // One note is put in beforehand, so that the size check at the end can tell data left alone from
  // data emptied by the failed read.
  generator->SongData = NoteGeneration::Filter(NoteList{std::make_shared<NoteData>()}, NoteLine::All);
  const std::string junk = "this is not a song";
  // Hands the bytes straight to the reader, without a file or a worker thread, so the result can
  // be checked without stepping the world.
  generator->LoadContent(std::vector<uint8_t>(junk.begin(), junk.end()));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Error:"));
  EXPECT_EQ(generator->SongData.size(), 1u);
}

TEST_F(SongFileTest, FilterSongLinesGroupsByLine) {
  WriteSong("Song.mid", Chart());
  generator->fileName = "Song.mid";
  generator->DifficultyLevel = NoteTab::Easy;
  ASSERT_TRUE(LoadAndWait());
  generator->line_1 = generator->line_3 = true;
  generator->FilterSongLines();
  ASSERT_EQ(generator->FilteredSong.size(), 4u);
  // Line by line and by time within a line, where the reader's order would alternate 1, 3, 1, 3.
  const int lines[] = {1, 1, 3, 3};
  const float times[] = {0.5f, 1.5f, 1, 2};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(generator->FilteredSong[i].stringIndex, lines[i]);
    EXPECT_FLOAT_EQ(generator->FilteredSong[i].timeAppear, times[i]);
  }
  EXPECT_TRUE(log.Contains(LogLevel::Info, "generating notes for line 1"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "generating notes for line 3"));
  // With no line switched on the filter lets all notes through. Placing works the other way round:
  // there, no line on means nothing is placed.
  generator->line_1 = generator->line_3 = false;
  generator->FilterSongLines();
  EXPECT_EQ(generator->FilteredSong.size(), 4u);
  EXPECT_FLOAT_EQ(generator->FilteredSong[1].timeAppear, 1);  // reader's order
  EXPECT_TRUE(log.Contains(LogLevel::Info, "generating all notes"));
}

TEST(LevelGeneratorFile, LoadFileGivesNothingForMissingOrEmptyPaths) {
  test::TempDir dir;
  EXPECT_FALSE(LevelGenerator::LoadFile(""));
  EXPECT_FALSE(LevelGenerator::LoadFile((dir / "nope.mid").string()));
  EXPECT_FALSE(LevelGenerator::LoadFile(dir.path().string()));  // a folder: nothing, no exception
  ASSERT_TRUE(WriteFileAtomic(dir / "a.mid", "abc"));
  auto bytes = LevelGenerator::LoadFile((dir / "a.mid").string());
  // The bytes come back as they are, with no check that they form a song; three letters will do.
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 3u);
}

// ---- The song follows the run ----------------------------------------------------------------

TEST_F(PlacementTest, SongPlaysPausesAndResumesWithTheRun) {
  auto* source = root->AddComponent<AudioSource>();
  generator->MyAudioSource = source;
  // Ten seconds in stereo: 44100 × 2 × 10 samples. That is far longer than the frames run below,
  // so the clip cannot end by itself and be taken for a pause.
  generator->LevelSong = AudioClip::FromSamples("song", 44100, 2, std::vector<float>(44100 * 2 * 10, 0.1f));
  Start({{1, 0}, {2, 0}}, {0});
  EXPECT_FALSE(source->isPlaying());  // silent until the run starts
  GameController::OnGameStarted.Raise();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->isSongClock);
  EXPECT_EQ(source->clip, generator->LevelSong);
  // Thirty frames are half a second of game time; the check on the position below asks only for
  // more than 0.3 s, to leave some room.
  world->RunFrames(30);
  GameController::OnGameLost.Raise();
  EXPECT_FALSE(source->isPlaying());
  const double at = source->time();
  EXPECT_GT(at, 0.3);
  world->RunFrames(30);
  EXPECT_DOUBLE_EQ(source->time(), at);  // held while lost
  GameController::OnRevive.Raise();
  EXPECT_TRUE(source->isPlaying());
  PauseController::OnAudioPaused.Raise(true);
  EXPECT_FALSE(source->isPlaying());
  PauseController::OnAudioPaused.Raise(false);
  EXPECT_TRUE(source->isPlaying());
  world->RunFrames(6);
  EXPECT_GT(source->time(), at);  // resumed where it paused
  // Six frames add about 0.1 s. The lower bound rules out a restart from the beginning, the upper
  // one a jump over the half second spent lost.
  EXPECT_LT(source->time(), at + 0.3);
}

// A player who hears the music early: the song waits that long of game time, then starts from
// its beginning (a late ear starts it that far in, as the whole-run offset test shows).
TEST_F(PlacementTest, AnEarlyAudioOffsetStartsTheSongLater) {
  // Set before the run starts, since the offset decides when the song may begin: -100 ms means 0.1
  // s of waiting.
  SetAudioOffsetMs(-100);
  auto* source = root->AddComponent<AudioSource>();
  generator->MyAudioSource = source;
  generator->LevelSong = AudioClip::FromSamples("song", 44100, 2, std::vector<float>(44100 * 2 * 10, 0.1f));
  Start({{1, 0}, {2, 0}}, {0});
  GameController::OnGameStarted.Raise();
  EXPECT_FALSE(source->isPlaying());
  world->RunFrames(3);  // 0.05 s
  EXPECT_FALSE(source->isPlaying());
  world->RunFrames(6);  // 0.15 s
  EXPECT_TRUE(source->isPlaying());
  // Playback began about 0.1 s into the run, so at 0.15 s the song is only about 0.05 s in: the
  // wait is not skipped over in the clip.
  EXPECT_LT(source->time(), 0.1);
  // The option is not part of the world and would shift the song in later tests if left set.
  SetAudioOffsetMs(0);
}

TEST_F(PlacementTest, SubscriptionsGoWithTheGenerator) {
  // The event is static and may have other listeners, so the count is compared with what it was
  // before the generator started.
  const size_t before = GameController::OnGameStarted.Count();
  Start({{1, 0}, {2, 0}}, {0});
  EXPECT_EQ(GameController::OnGameStarted.Count(), before + 1);
  EXPECT_EQ(PauseController::OnAudioPaused.Count(), 1u);
  // Destroying the object that holds the generator must end its subscriptions at once, with no
  // frame in between; otherwise the Raise at the end would call into a destroyed component.
  world->DestroyImmediate(root);
  EXPECT_EQ(GameController::OnGameStarted.Count(), before);
  EXPECT_EQ(GameController::OnGameLost.Count(), 0u);
  EXPECT_EQ(GameController::OnRevive.Count(), 0u);
  EXPECT_EQ(PauseController::OnAudioPaused.Count(), 0u);
  GameController::OnGameStarted.Raise();  // nothing left to call
}

}  // namespace
}  // namespace glyph

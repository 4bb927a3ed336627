// The designer's level file operations: generate, load, save, coins, skips, and their failures.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "game/level/level_authoring.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Exercises the level file operations against a temporary content folder, checking both the file
// on disk and the level held in memory. Notes builds the input, ConvertListIntoJson or
// GenerateLevelJson writes the file, and LoadLevelJson brings it into Level, where edits stay
// until SaveLevelJson. Failures are observed through the captured log, so the expected messages
// must match the logged text exactly.
constexpr const char* kMissing = "THIS LEVEL FILE DOES NOT EXTIS, OR NAME IS INCORRECT";

class LevelAuthoringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Folders::SetDataPath(content.path());
    std::filesystem::create_directories(content / "Resources/Levels");
    authoring.levelFileName = "Song";
  }
  // The folder settings are static and outlive the fixture, so they are reset here or the next
  // test would inherit a path to this one's folder.
  void TearDown() override { Folders::Configure("", "", ""); }
  static std::vector<NoteData> Notes(std::initializer_list<std::pair<float, int>> timeAndLine) {
    std::vector<NoteData> out;
    int order = 0;
    for (auto [t, line] : timeAndLine) {
      NoteData n;
      n.timeAppear = t;
      n.stringIndex = line;
      n.noteOrder = order;
      // The increment comes last, so noteOrder and nodeID agree: the third note gets order 2 and
      // id 1002. Ids therefore show the list position even when times are out of order.
      n.nodeID = 1000 + order++;
      out.push_back(n);
    }
    return out;
  }
  std::filesystem::path File() const { return content / "Resources/Levels/Song.txt"; }

  test::TempDir content;
  LevelAuthoring authoring;
  // googletest builds a new fixture for each test, so the exact line counts below start from
  // nothing.
  LogCapture log;
};

TEST_F(LevelAuthoringTest, GenerateFromThreeNotesThenLoad) {
  authoring.FilteredSong = Notes({{2.5f, 1}, {0.5f, 0}, {1.25f, 2}});
  authoring.GenerateLevelJson();
  ASSERT_TRUE(std::filesystem::exists(File()));
  authoring.LoadLevelJson();
  ASSERT_EQ(authoring.Level.Obstacles.size(), 3u);
  const float times[] = {2.5f, 0.5f, 1.25f};  // list order, not time order
  for (int i = 0; i < 3; ++i) {
    const auto& e = authoring.Level.Obstacles[static_cast<size_t>(i)];
    EXPECT_EQ(e.Obstacle, SHAPE::SEVEN);
    EXPECT_FALSE(e.skip);
    EXPECT_EQ(e.note_data->timeAppear, times[i]);
    EXPECT_EQ(e.note_data->nodeID, 1000 + i);
  }
}

TEST_F(LevelAuthoringTest, GenerateFromNothingDoesNothingAndLogsNothing) {
  authoring.GenerateLevelJson();
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LevelAuthoringTest, SavingANeverGeneratedFileFailsAndCreatesNothing) {
  // Two default entries make the level non-empty, so the save gets as far as the missing file
  // instead of stopping at the empty-level error.
  authoring.Level.Obstacles.resize(2);
  authoring.SaveLevelJson();
  EXPECT_TRUE(log.Contains(LogLevel::Error, kMissing));
  EXPECT_FALSE(std::filesystem::exists(File()));
  authoring.LoadLevelJson();
  // One line from the save and one from the load, which report a missing file with the same text.
  EXPECT_EQ(log.Count(LogLevel::Error, kMissing), 2);
}

TEST_F(LevelAuthoringTest, SavingAnEmptyLevelKeepsTheFile) {
  authoring.ConvertListIntoJson(Notes({{1, 0}}));
  // Taken before the refused save, so a truncated or rewritten file would show up in the
  // comparison.
  std::string before = *ReadFileText(File());
  authoring.Level = LevelData{};
  authoring.SaveLevelJson();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Level Obstacles Is Empty"));
  EXPECT_EQ(*ReadFileText(File()), before);
}

TEST_F(LevelAuthoringTest, EditsSaveAndReadBack) {
  authoring.ConvertListIntoJson(Notes({{1, 0}, {2, 2}, {3, 2}, {4, 4}}));
  authoring.LoadLevelJson();
  authoring.Level.Obstacles[1].Obstacle = SHAPE::HOOK;
  authoring.Level.Obstacles[2].skip = true;
  authoring.SaveLevelJson();
  LevelData edited = authoring.Level;
  // Emptied so that the comparison can only pass on what the load read from disk, not on edits
  // still in memory.
  authoring.Level = LevelData{};
  authoring.LoadLevelJson();
  EXPECT_TRUE(SameEntries(edited, authoring.Level));
}

TEST_F(LevelAuthoringTest, SetLineIntoCoinsTouchesOnlyThatLine) {
  authoring.ConvertListIntoJson(Notes({{1, 0}, {2, 2}, {3, 1}, {4, 2}}));
  authoring.LoadLevelJson();
  // A shape other than the generated SEVEN, so a conversion that reset the entries of other lines
  // would be noticed.
  authoring.Level.Obstacles[0].Obstacle = SHAPE::U;
  authoring.Level.Obstacles[3].skip = true;
  authoring.SetLineIntoCoins(2);
  EXPECT_EQ(authoring.Level.Obstacles[0].Obstacle, SHAPE::U);
  EXPECT_EQ(authoring.Level.Obstacles[1].Obstacle, SHAPE::COIN);
  EXPECT_EQ(authoring.Level.Obstacles[2].Obstacle, SHAPE::SEVEN);
  EXPECT_EQ(authoring.Level.Obstacles[3].Obstacle, SHAPE::COIN);  // skipped or not
}

TEST_F(LevelAuthoringTest, ConvertLinesInCoinsFollowsTheSwitches) {
  authoring.ConvertListIntoJson(Notes({{1, 0}, {2, 3}, {3, 4}}));
  authoring.LoadLevelJson();
  LevelData before = authoring.Level;
  authoring.ConvertLinesInCoins();  // none set
  EXPECT_TRUE(SameEntries(before, authoring.Level));
  authoring.is_coin_3 = authoring.is_coin_4 = true;
  authoring.ConvertLinesInCoins();
  EXPECT_EQ(authoring.Level.Obstacles[0].Obstacle, SHAPE::SEVEN);
  EXPECT_EQ(authoring.Level.Obstacles[1].Obstacle, SHAPE::COIN);
  EXPECT_EQ(authoring.Level.Obstacles[2].Obstacle, SHAPE::COIN);
  authoring.Level.Obstacles[0].skip = authoring.Level.Obstacles[2].skip = true;
  authoring.UncheckSkipForAll();
  for (auto& e : authoring.Level.Obstacles) EXPECT_FALSE(e.skip);
}

TEST_F(LevelAuthoringTest, RegeneratingOverAnEditedLevelKeepsABackup) {
  authoring.ConvertListIntoJson(Notes({{1, 0}, {2, 0}}));
  authoring.LoadLevelJson();
  authoring.Level.Obstacles[0].Obstacle = SHAPE::X;
  authoring.SaveLevelJson();
  // Read before regenerating, since the next conversion replaces this file and only the backup
  // still holds the edit.
  std::string edited = *ReadFileText(File());
  authoring.ConvertListIntoJson(Notes({{1, 0}, {2, 0}}));
  ASSERT_FALSE(authoring.lastBackup.empty());
  EXPECT_EQ(*ReadFileText(authoring.lastBackup), edited);
  authoring.LoadLevelJson();
  EXPECT_EQ(authoring.Level.Obstacles[0].Obstacle, SHAPE::SEVEN);
}

TEST_F(LevelAuthoringTest, BrokenFilesLeaveTheCurrentLevelAsItWas) {
  authoring.ConvertListIntoJson(Notes({{1, 0}}));
  authoring.LoadLevelJson();
  LevelData good = authoring.Level;
  // In turn: no text, JSON cut short, a string where skip needs a boolean, and valid JSON that
  // holds no level.
  for (const char* text : {"", "{\"Obstacles\":[", "{\"Obstacles\":[{\"skip\":\"yes\"}]}", "null"}) {
    ASSERT_TRUE(WriteFileAtomic(File(), text).ok());
    // Clearing for each text makes the count of one mean exactly one error per failed load.
    log.Clear();
    authoring.LoadLevelJson();
    EXPECT_TRUE(SameEntries(good, authoring.Level)) << text;
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << text;
  }
}

TEST_F(LevelAuthoringTest, NamesThatLeaveTheLevelsFolderAreRefused) {
  // From Resources/Levels two steps up reach the content folder itself, so an unchecked name would
  // create outside.txt there, which is where the test looks.
  authoring.levelFileName = "../../outside";
  authoring.ConvertListIntoJson(Notes({{1, 0}}));
  EXPECT_FALSE(std::filesystem::exists(content / "outside.txt"));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
}

}  // namespace
}  // namespace glyph

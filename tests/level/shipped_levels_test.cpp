// The shipped levels: each song's scene finds its level, the game's own placement keeps every two
// consecutive objects at least half a second apart, and the levels are made from the song's chart:
// on its beats, with varied shapes that grow harder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/resources.h"
#include "game/level/game_scenes.h"
#include "game/level/level_store.h"
#include "game/song/note_generation.h"
#include "game/level/placement_report.h"
#include "game/level/song_table.h"
#include "game/core/patterns.h"

namespace glyph {
namespace {

// Runs the shipped levels through the game's own placement and measures the result against the
// songs. For each game scene SetUp registers the levels, loads the one its song names and places
// it with the scene's lines, filter and goal. The tests then check the report for spacing, length,
// coins, beat and difficulty, and compare the level's entries with the notes read from the MIDI
// file. Positions become seconds when divided by PlayerSpeed. A last test checks the song table
// itself.
class ShippedLevels : public ::testing::TestWithParam<GameSceneSettings> {
 protected:
  void SetUp() override {
    Folders::SetDataPath(GLYPH_SOURCE_CONTENT_DIR);
    // Registration must come before the load below, which looks the level up by its resource name.
    // A failed assertion in SetUp keeps the test body from running on a null level.
    ASSERT_GE(RegisterShippedLevels(), 6);
    level = Resources::Load<LevelData>(LevelResourceName(GetParam().song().levelFile));
    ASSERT_NE(level, nullptr);
    PlacementSettings s;
    s.lines = GetParam().lines;
    s.filter = GetParam().filter;
    // Without a custom goal the setting keeps its default, and the placement takes the goal from
    // the notes.
    if (GetParam().useCustomGoal) s.customGoal = GetParam().customGoal;
    report = PlaceLevel(*level, s);
  }
  void TearDown() override { Folders::Configure("", "", ""); }
  std::vector<float> PlacedTimes() const {
    std::vector<float> t;
    for (const PlacedItem& p : report.placed) t.push_back(p.z / GameConstants::PlayerSpeed);
    // Placement goes line by line, so the times must be sorted before neighbours can be compared
    // across lines.
    std::sort(t.begin(), t.end());
    return t;
  }
  std::shared_ptr<const LevelData> level;
  PlacementReport report;
};

TEST_P(ShippedLevels, ConsecutiveObjectsStandAtLeastHalfASecondApart) {
  const auto t = PlacedTimes();
  ASSERT_GT(t.size(), 40u);
  // The small allowance covers float rounding from turning seconds into positions and back.
  for (size_t i = 1; i < t.size(); ++i) EXPECT_GE(t[i] - t[i - 1], 0.5f - 1e-4f) << "at " << t[i] << " s";
  ASSERT_TRUE(report.goal);
  EXPECT_GT(*report.goal, t.back() * GameConstants::PlayerSpeed);  // nothing stands beyond the goal
}

TEST_P(ShippedLevels, LastsASongAndHasObstaclesAndCoins) {
  const auto t = PlacedTimes();
  // The goal's position over the speed is the length of the run in seconds, here between one and a
  // half and three minutes.
  EXPECT_GE(*report.goal / GameConstants::PlayerSpeed, 90);
  EXPECT_LE(*report.goal / GameConstants::PlayerSpeed, 180);
  int coins = 0;
  for (const PlacedItem& p : report.placed) coins += p.shape == SHAPE::COIN;
  EXPECT_GT(coins, 5);
  EXPECT_GT(static_cast<int>(report.placed.size()) - coins, 50);
  EXPECT_LT(t.front(), 6);  // the run starts at once
}

TEST_P(ShippedLevels, EntriesAreTheChartNotesOfTheScenesTab) {
  auto bytes = ReadFileBytes(Folders::StreamingAssetsPath() / GetParam().song().midiFile);
  ASSERT_TRUE(bytes);
  auto notes = NoteGeneration::ReadNotes(*bytes, GetParam().tab);
  ASSERT_TRUE(notes);
  std::vector<NoteData> chosen;
  // Rebuilds the expected list the way the level is stored: grouped by line in rising order, with
  // only the scene's lines. NoteLine counts one higher than the line index, hence line + 1.
  for (int line = 0; line < 5; ++line)
    if (GetParam().lines[static_cast<size_t>(line)])
      for (const NoteData& n : NoteGeneration::Filter(*notes, static_cast<NoteLine>(line + 1))) chosen.push_back(n);
  // The lengths must agree before the loop uses one index for both lists.
  ASSERT_EQ(level->Obstacles.size(), chosen.size());
  for (size_t i = 0; i < chosen.size(); ++i) {
    EXPECT_EQ(*level->Obstacles[i].note_data, chosen[i]) << "entry " << i;
    // Coin lines are coins, all other entries obstacles.
    EXPECT_EQ(level->Obstacles[i].Obstacle == SHAPE::COIN,
              GetParam().coins[static_cast<size_t>(chosen[i].stringIndex)]) << "entry " << i;
  }
}

TEST_P(ShippedLevels, ObstaclesStandOnTheBeat) {
  auto bytes = ReadFileBytes(Folders::StreamingAssetsPath() / GetParam().song().midiFile);
  auto summary = NoteGeneration::ReadSummary(*bytes);
  ASSERT_TRUE(summary);
  // Half a beat in seconds: at 120 beats a minute, 60 / 120 / 2 = 0.25 s.
  const double eighth = 60.0 / summary->bpm / 2;
  int onGrid = 0;
  for (const PlacedItem& p : report.placed) {
    const double t = p.z / GameConstants::PlayerSpeed;
    // Distance in seconds to the nearest eighth, early or late. With eighths of 0.25 s, t = 1.255
    // is 5.02 eighths, which is 0.02 x 0.25 = 0.005 s off and counts as on the beat.
    const double off = std::fabs(t / eighth - std::round(t / eighth)) * eighth;
    onGrid += off < 0.01;
  }
  // Up to about one object in twenty may lie off the grid. For 60 objects at least 57 must be on
  // it.
  EXPECT_GE(onGrid, static_cast<int>(report.placed.size() * 95 / 100));
}

// Harder shapes take more dots to draw; later thirds of the song ask for more, and a song asks for
// many different shapes.
TEST_P(ShippedLevels, ShapesAreVariedAndGrowHarder) {
  std::set<SHAPE> shapes;
  double dots[3] = {0, 0, 0};
  int count[3] = {0, 0, 0};
  const float end = *report.goal;
  for (const PlacedItem& p : report.placed) {
    if (p.shape == SHAPE::COIN) continue;
    shapes.insert(p.shape);
    // An object exactly at the goal's distance would give 3, so the index is held to 2.
    const int third = std::min(2, static_cast<int>(3 * p.z / end));
    dots[third] += static_cast<double>(PatternFor(p.shape).size());
    ++count[third];
  }
  EXPECT_GE(shapes.size(), 8u);
  // The averages below divide by these counts. The middle third must have obstacles too, though
  // only the first and last are compared.
  for (int i = 0; i < 3; ++i) ASSERT_GT(count[i], 0);
  EXPECT_LT(dots[0] / count[0], dots[2] / count[2]);
  EXPECT_LE(count[0], count[2]);  // and come at least as often
}

// Makes one set of tests per scene and names it after the scene, so a failure tells which song it
// concerns.
INSTANTIATE_TEST_SUITE_P(Songs, ShippedLevels, ::testing::ValuesIn(GameSceneTable()),
                         [](const auto& info) { return info.param.scene; });

TEST(SongTable, SixSongsWithTheirKeysScenesAndFiles) {
  ASSERT_EQ(SongTable().size(), 6u);
  EXPECT_EQ(FindSongByScene("Level1")->key, "Level01");
  EXPECT_EQ(FindSongByScene("Level1")->displayName, "Divevidav");
  EXPECT_NE(FindSongByKey("Vidodi_Quennaro"), nullptr);
  EXPECT_NE(FindSongByKey("Accord_Quennaro"), nullptr);
  std::set<std::string> scenes;
  for (const SongEntry& s : SongTable()) {
    // insert reports false for a name already in the set, so two songs sharing a scene fail here.
    EXPECT_TRUE(scenes.insert(s.scene).second);
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GLYPH_SOURCE_CONTENT_DIR) / "StreamingAssets" / s.midiFile))
        << s.midiFile;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(GLYPH_SOURCE_CONTENT_DIR) / "Resources/Levels" /
                                        (s.levelFile + ".txt")))
        << s.levelFile;
    ASSERT_NE(FindGameScene(s.scene), nullptr) << s.scene;
    // Compares addresses: the lookup must return this very row of the table, which also fails if
    // an earlier song has the same display name.
    EXPECT_EQ(FindSongByName(s.displayName), &s);
  }
}

}  // namespace
}  // namespace glyph

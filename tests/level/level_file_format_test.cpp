// The level file's JSON: key order, compact form, round trip, and clear errors for bad input.
#include <gtest/gtest.h>

#include "game/level/level_data.h"

namespace glyph {
namespace {

LevelData ThreeEntries() {
  LevelData level;
  for (int i = 0; i < 3; ++i) {
    ObstacleData e;
    e.note_data->timeAppear = 0.1f + i * 1.37f;
    e.note_data->nodeID = 100 + i;
    e.note_data->duration = 0.25f;
    e.note_data->stringIndex = i;
    e.note_data->noteOrder = i;
    e.note_data->type = NoteDataType::Multi;
    e.note_data->isShake = i == 2;
    e.note_data->numberNoteID = -i;
    e.Obstacle = static_cast<SHAPE>(i * 5);
    e.skip = i == 1;
    level.Obstacles.push_back(e);
  }
  return level;
}

TEST(LevelFileFormat, WritesCompactJsonWithKeysInFieldOrder) {
  LevelData level;
  ObstacleData e;
  e.note_data->timeAppear = 0.1f;
  e.note_data->duration = 2.5f;
  level.Obstacles.push_back(e);
  EXPECT_EQ(LevelToJson(level),
            R"({"Obstacles":[{"note_data":{"timeAppear":0.1,"nodeID":0,"duration":2.5,"stringIndex":0,)"
            R"("noteOrder":0,"type":0,"isSlash":false,"isShake":false,"numberNoteID":0},"Obstacle":0,"skip":false}]})");
}

TEST(LevelFileFormat, RoundTripKeepsEveryField) {
  LevelData level = ThreeEntries();
  auto back = LevelFromJson(LevelToJson(level));
  ASSERT_TRUE(back.ok()) << back.message();
  EXPECT_TRUE(SameEntries(level, *back));
}

TEST(LevelFileFormat, AbsentKeysTakeDefaultsAndKeysAreReadByName) {
  auto level = LevelFromJson(R"({"Obstacles":[{"skip":true,"note_data":{"stringIndex":3}},{}]})");
  ASSERT_TRUE(level.ok()) << level.message();
  ASSERT_EQ(level->Obstacles.size(), 2u);
  EXPECT_TRUE(level->Obstacles[0].skip);
  EXPECT_EQ(level->Obstacles[0].note_data->stringIndex, 3);
  EXPECT_EQ(level->Obstacles[0].Obstacle, SHAPE::SEVEN);
  EXPECT_FALSE(level->Obstacles[1].skip);
  EXPECT_TRUE(LevelFromJson("{}")->Obstacles.empty());
}

TEST(LevelFileFormat, BadInputIsAClearError) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"Obstacles\":[", "not valid JSON"},
      {"[]", "not a JSON object"},
      {R"({"Obstacles":5})", "Obstacles is not an array"},
      {R"({"Obstacles":[{"Obstacle":"SEVEN"}]})", "Obstacles[0].Obstacle is not a 32-bit integer"},
      {R"({"Obstacles":[{},{"skip":1}]})", "Obstacles[1].skip is not true or false"},
      {R"({"Obstacles":[{"note_data":{"timeAppear":"x"}}]})", "Obstacles[0].note_data.timeAppear is not a number"},
      {R"({"Obstacles":[{"Obstacle":19}]})", "not a shape"},
      {R"({"Obstacles":[7]})", "Obstacles[0] is not an object"},
      // Numbers past any type's range (found by fuzzing: the parser threw a different exception).
      {R"({"Obstacles":[{"note_data":{"timeAppear":1e111111111111111111111}}]})", "not valid JSON"},
      {R"({"Obstacles":[{"note_data":{"duration":1e300}}]})", "Obstacles[0].note_data.duration is not a 32-bit float"},
  };
  for (const auto& c : cases) {
    auto r = LevelFromJson(c.text);
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.message().find(c.mentions), std::string::npos) << c.text << " -> " << r.message();
  }
}

}  // namespace
}  // namespace glyph

// The level file's JSON: key order, compact form, round trip, and clear errors for bad input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "game/core/level_limits.h"
#include "game/level/level_data.h"

namespace glyph {
namespace {

// Checks the conversion between LevelData and its JSON text in both directions. Levels built in
// memory go through LevelToJson and are compared as exact text or read back with LevelFromJson,
// while hand-written texts go straight to the reader. The reader hands back a result that is
// either a level or a message, so the tests look at ok() before they use the level or the error
// text. Entries get values that differ from one another, so a dropped or swapped field shows.
LevelData ThreeEntries() {
  LevelData level;
  for (int i = 0; i < 3; ++i) {
    ObstacleData e;
    // Gives about 0.1, 1.47 and 2.84 s, values with no exact binary form, so the round trip also
    // depends on how floats are printed.
    e.note_data->timeAppear = 0.1f + i * 1.37f;
    e.note_data->nodeID = 100 + i;
    e.note_data->duration = 0.25f;
    e.note_data->stringIndex = i;
    e.note_data->noteOrder = i;
    e.note_data->type = NoteDataType::Multi;
    e.note_data->isShake = i == 2;
    e.note_data->numberNoteID = -i;
    // Gives shapes 0, 5 and 10. The values must stay below 19, which the reader refuses as a
    // shape.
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
  // The whole text is compared, so a space, a reordered key or a longer float such as 0.100000001
  // fails. Fields left at their defaults are written out too.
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
  // The first entry puts skip before note_data, the reverse of the written order, and the second
  // entry is empty, so neither position nor presence may matter to the reader.
  auto level = LevelFromJson(R"({"Obstacles":[{"skip":true,"note_data":{"stringIndex":3}},{}]})");
  ASSERT_TRUE(level.ok()) << level.message();
  ASSERT_EQ(level->Obstacles.size(), 2u);
  EXPECT_TRUE(level->Obstacles[0].skip);
  EXPECT_EQ(level->Obstacles[0].note_data->stringIndex, 3);
  EXPECT_EQ(level->Obstacles[0].Obstacle, SHAPE::SEVEN);
  EXPECT_FALSE(level->Obstacles[1].skip);
  EXPECT_TRUE(LevelFromJson("{}")->Obstacles.empty());
}

TEST(LevelFileFormat, AtMostOneHundredThousandEntriesAndTimesUpToFourHours) {
  std::string many = "{\"Obstacles\":[";
  // The loop includes the limit itself, which makes one entry too many: 100001 empty objects. Only
  // the first goes without a leading comma.
  for (size_t i = 0; i <= kMaxLevelEntries; ++i) many += i ? ",{}" : "{}";
  many += "]}";
  auto tooMany = LevelFromJson(many);
  ASSERT_FALSE(tooMany.ok());
  EXPECT_NE(tooMany.message().find("holds 100001 entries, more than the 100000"), std::string::npos) << tooMany.message();
  // Both ends of the time range are accepted, 0 and 4 x 3600 = 14400 s, together with the highest
  // line, 4.
  auto edge = LevelFromJson(R"({"Obstacles":[{"note_data":{"timeAppear":0}},{"note_data":{"timeAppear":14400,"stringIndex":4}}]})");
  ASSERT_TRUE(edge.ok()) << edge.message();
  EXPECT_EQ(edge->Obstacles[1].note_data->timeAppear, 14400.0f);
}

// Every finite 32-bit value of a field without a bound is written in a form the reader takes back.
TEST(LevelFileFormat, EveryFiniteFloatReadsBackAsWritten) {
  const float max = std::numeric_limits<float>::max();
  for (float v : {max, -max, std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), -0.0f,
                  std::nextafter(max, 0.0f)}) {
    LevelData level;
    level.Obstacles.emplace_back();
    // The duration carries the value because timeAppear is held to 0 to 14400 s and would refuse
    // most of these.
    level.Obstacles[0].note_data->duration = v;
    auto back = LevelFromJson(LevelToJson(level));
    ASSERT_TRUE(back.ok()) << v << ": " << back.message();
    // The bits are compared because -0.0f == 0.0f is true, so a lost sign would pass a plain
    // comparison.
    EXPECT_EQ(std::bit_cast<uint32_t>(back->Obstacles[0].note_data->duration), std::bit_cast<uint32_t>(v)) << v;
  }
  // A number just short of where rounding gives infinity still reads (as the largest float); past it, not.
  EXPECT_TRUE(LevelFromJson(R"({"Obstacles":[{"note_data":{"duration":3.40282356e38}}]})").ok());
  // The largest float is about 3.40282347e38 and rounding turns to infinity at about
  // 3.402823568e38, so the two texts lie on either side of that point.
  EXPECT_FALSE(LevelFromJson(R"({"Obstacles":[{"note_data":{"duration":3.40282357e38}}]})").ok());
}

TEST(LevelFileFormat, BadInputIsAClearError) {
  struct Case {
    const char* text;
    // A fragment to be found anywhere in the message, so the wording around it may change. Indices
    // in it count from 0: Obstacles[1] is the second entry.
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
      // Levels no song could produce: the first entry past the limits is named.
      {R"({"Obstacles":[{},{"note_data":{"timeAppear":1e30}}]})", "Obstacles[1].note_data.timeAppear 1e+30 s is not a note time"},
      {R"({"Obstacles":[{"note_data":{"timeAppear":14400.5}}]})", "Obstacles[0].note_data.timeAppear 14400.5 s"},
      {R"({"Obstacles":[{"note_data":{"timeAppear":-0.5}}]})", "Obstacles[0].note_data.timeAppear -0.5 s is not a note time"},
      {R"({"Obstacles":[{"note_data":{"stringIndex":5}}]})", "Obstacles[0].note_data.stringIndex 5 is not a line (0 to 4)"},
      {R"({"Obstacles":[{"note_data":{"stringIndex":-1}}]})", "Obstacles[0].note_data.stringIndex -1 is not a line"},
  };
  for (const auto& c : cases) {
    auto r = LevelFromJson(c.text);
    // An accepted text ends the test here, before the error message of a successful result is
    // asked for.
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_NE(r.message().find(c.mentions), std::string::npos) << c.text << " -> " << r.message();
  }
}

}  // namespace
}  // namespace glyph

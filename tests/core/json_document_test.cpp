// The limits of a JSON document read from outside: nesting counted outside strings only, the size
// refused before a file is read, and the errors naming the file.
#include "game/core/json_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

std::string Nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

TEST(JsonDocument, NestingIsCountedOutsideStrings) {
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {Nested(kJsonNestingLimit), true},
      {Nested(kJsonNestingLimit + 1), false},
      {Nested(50000), false},
      {"{\"a\":" + Nested(kJsonNestingLimit - 1) + "}", true},
      {"\"" + std::string(1000, '[') + "\"", true},                    // brackets in a string
      {"[\"\\\"" + std::string(1000, '{') + "\"]", true},              // after an escaped quote, still a string
      {"[\"\\\\\"" + Nested(kJsonNestingLimit) + "]", false},          // an escaped backslash ends nothing
      {std::string(100, ']') + Nested(kJsonNestingLimit), true},       // stray closers lend no room
  };
  for (const Case& c : cases) {
    Status s = CheckJsonLimits(c.text);
    EXPECT_EQ(s.ok(), c.ok) << c.text.substr(0, 80);
    if (!s.ok()) {
      EXPECT_EQ(s.message(), "it is nested deeper than 64 levels");
    }
  }
}

TEST(JsonDocument, ParseRefusesPastTheLimitsAndLeavesBadSyntaxToTheCaller) {
  auto deep = ParseJsonDocument(Nested(50000));
  ASSERT_FALSE(deep.ok());
  auto large = ParseOrderedJsonDocument("\"" + std::string(kJsonDocumentLimit, 'a') + "\"");
  ASSERT_FALSE(large.ok());
  EXPECT_EQ(large.message(), "it is larger than 1 MiB");
  auto bad = ParseJsonDocument("{nope");
  ASSERT_TRUE(bad.ok());
  EXPECT_TRUE(bad->is_discarded());
  auto good = ParseJsonDocument(R"({"a": [1, {"b": 2}]})");
  ASSERT_TRUE(good.ok());
  EXPECT_EQ((*good)["a"][1]["b"], 2);
}

TEST(JsonDocument, AFileLargerThanTheLimitIsRefusedByNameWithoutBeingRead) {
  test::TempDir dir;
  const auto huge = dir / "AdNetwork.json";
  { std::ofstream(huge) << "{}"; }
  ASSERT_EQ(::truncate(huge.c_str(), 100ll << 20), 0);  // 100 MB, sparse: nothing to read but zeros
  auto text = ReadJsonFile(huge);
  ASSERT_FALSE(text.ok());
  EXPECT_EQ(text.message(), "cannot read " + huge.string() + ": it is larger than 1 MiB");

  const auto deep = dir / "deep.json";
  { std::ofstream(deep) << Nested(100); }
  auto nested = ReadJsonFile(deep);
  ASSERT_FALSE(nested.ok());
  EXPECT_EQ(nested.message(), "cannot read " + deep.string() + ": it is nested deeper than 64 levels");

  const auto fine = dir / "fine.json";
  { std::ofstream(fine) << R"({"a": 1})"; }
  ASSERT_TRUE(ReadJsonFile(fine).ok());
}

TEST(JsonDocument, WholeNumbersReadAsSixtyFourBitsAtMost) {
  EXPECT_EQ(JsonWholeNumber(nlohmann::json::parse("18446744073709551615")), INT64_MAX);
  EXPECT_EQ(JsonWholeNumber(nlohmann::json::parse("-5")), -5);
  EXPECT_EQ(JsonWholeNumber(nlohmann::json::parse("1.5")), std::nullopt);
  EXPECT_EQ(JsonWholeNumber(nlohmann::json::parse("\"7\"")), std::nullopt);
}

}  // namespace
}  // namespace glyph

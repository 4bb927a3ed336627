// The pattern table: one distinct, drawable pattern per shape, and the code matching rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/log.h"
#include "game/core/patterns.h"

namespace glyph {
namespace {

std::vector<SHAPE> FigureShapes() {
  return {kDrawableShapes.begin(), kDrawableShapes.end()};
}

TEST(Patterns, EveryFigureShapeHasItsOwnSetOfDots) {
  std::set<DotSet> seen;
  for (SHAPE s : FigureShapes()) {
    DotSet dots = PatternFor(s);
    ASSERT_FALSE(dots.empty()) << ToString(s);
    for (int d : dots) EXPECT_TRUE(d >= 1 && d <= 9) << ToString(s);
    EXPECT_TRUE(seen.insert(dots).second) << ToString(s) << " shares its dots with another shape";
    EXPECT_EQ(ShapeFor(dots), s);
  }
  EXPECT_EQ(seen.size(), 18u);
  EXPECT_TRUE(PatternFor(SHAPE::COIN).empty());
  EXPECT_FALSE(ShapeFor({}).has_value());
  EXPECT_FALSE(ShapeFor({1, 2}).has_value());
}

// A stroke is drawable when each straight move between its dots passes over only dots of the
// pattern (they count as visited), and the dots it visits are exactly the pattern.
TEST(Patterns, EachIsDrawnInOneStrokeThatVisitsExactlyItsDots) {
  for (SHAPE s : FigureShapes()) {
    const std::vector<int>& stroke = StrokeFor(s);
    ASSERT_FALSE(stroke.empty()) << ToString(s);
    DotSet visited{stroke.front()};
    for (size_t i = 1; i < stroke.size(); ++i) {
      ASSERT_NE(stroke[i], stroke[i - 1]) << ToString(s);
      for (int passed : DotsPassedBetween(stroke[i - 1], stroke[i])) visited.insert(passed);
      visited.insert(stroke[i]);
    }
    EXPECT_EQ(visited, PatternFor(s)) << ToString(s);
  }
}

TEST(Patterns, AStraightMovePassesTheDotInTheMiddleOnly) {
  struct Case {
    int from, to;
    std::vector<int> passed;
  };
  const Case cases[] = {{1, 3, {2}}, {3, 1, {2}}, {1, 9, {5}}, {7, 3, {5}}, {2, 8, {5}}, {1, 7, {4}},
                        {4, 6, {5}}, {1, 2, {}},  {1, 5, {}},  {1, 6, {}},  {1, 8, {}},  {5, 5, {}}};
  for (const Case& c : cases) EXPECT_EQ(DotsPassedBetween(c.from, c.to), c.passed) << c.from << "->" << c.to;
}

TEST(Patterns, TheShapesLookLikeTheirNames) {
  EXPECT_EQ(PatternFor(SHAPE::VERTICAL_LINE), (DotSet{2, 5, 8}));
  EXPECT_EQ(PatternFor(SHAPE::HORIZONTAL_LINE), (DotSet{4, 5, 6}));
  EXPECT_EQ(PatternFor(SHAPE::L), (DotSet{1, 4, 7, 8, 9}));
  EXPECT_EQ(PatternFor(SHAPE::U), (DotSet{1, 3, 4, 6, 7, 8, 9}));
  EXPECT_EQ(PatternFor(SHAPE::SEVEN), (DotSet{1, 2, 3, 5, 7}));
  EXPECT_EQ(PatternFor(SHAPE::X), (DotSet{1, 3, 5, 7, 9}));
  EXPECT_EQ(PatternFor(SHAPE::Z), (DotSet{1, 2, 3, 5, 7, 8, 9}));
}

TEST(Patterns, TheTableListsEveryShapeOnceInShapeOrderWithItsCode) {
  const auto& table = DefaultPatterns();
  ASSERT_EQ(table.size(), 18u);
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].MyShape, static_cast<SHAPE>(i));
    DotSet fromCode;
    for (char c : table[i].CODE) fromCode.insert(c - '0');
    EXPECT_EQ(fromCode, PatternFor(table[i].MyShape));
    EXPECT_EQ(table[i].CODE.size(), fromCode.size());
    EXPECT_FALSE(table[i].PatternName.empty());
  }
}

TEST(Patterns, TheTiersShareOutEveryDrawableShapeOnce) {
  std::multiset<SHAPE> dealt;
  for (int tier = 1; tier <= kShapeTierCount; ++tier) {
    const std::vector<SHAPE> shapes = ShapeTier(tier);
    EXPECT_FALSE(shapes.empty()) << "tier " << tier;
    dealt.insert(shapes.begin(), shapes.end());
  }
  EXPECT_EQ(dealt, std::multiset<SHAPE>(kDrawableShapes.begin(), kDrawableShapes.end()));
  EXPECT_TRUE(ShapeTier(0).empty());
  EXPECT_TRUE(ShapeTier(kShapeTierCount + 1).empty());
}

TEST(CodeMatch, TheSetOfVisitedDotsDecidesInAnyOrder) {
  DrawPattern p{"L", "14789", {}, 0, SHAPE::L};
  EXPECT_TRUE(p.CODE_MATCH({1, 4, 7, 8, 9}));
  EXPECT_TRUE(p.CODE_MATCH({9, 8, 7, 4, 1}));  // drawn backwards
  EXPECT_TRUE(p.CODE_MATCH({7, 1, 9, 4, 8}));
  EXPECT_FALSE(p.CODE_MATCH({1, 4, 7, 8}));
  EXPECT_FALSE(p.CODE_MATCH({1, 4, 7, 8, 9, 6}));  // one dot more
  EXPECT_FALSE(p.CODE_MATCH({}));
}

TEST(CodeMatch, LogsTheFirstDifferenceOfASameSizeInput) {
  LogCapture log;
  DrawPattern p{"V", "153", {}, 0, SHAPE::V};
  EXPECT_FALSE(p.CODE_MATCH({1, 2, 3}));
  ASSERT_EQ(log.CountLevel(LogLevel::Info), 1);
  EXPECT_EQ(log.Lines()[0].text, "inputed values is 2comparing to 3");
  log.Clear();
  EXPECT_FALSE(p.CODE_MATCH({1, 2}));  // another size: no message
  EXPECT_EQ(log.CountLevel(LogLevel::Info), 0);
}

TEST(CodeMatch, OddCodes) {
  // A repeated digit never matches, since a visit counts a dot once.
  EXPECT_FALSE((DrawPattern{"", "113", {}, 0, SHAPE::V}).CODE_MATCH({1, 3}));
  EXPECT_FALSE((DrawPattern{"", "113", {}, 0, SHAPE::V}).CODE_MATCH({1, 3, 5}));
  // A character that is no digit stands for a dot no one carries.
  EXPECT_FALSE((DrawPattern{"", "1a3", {}, 0, SHAPE::V}).CODE_MATCH({1, 2, 3}));
  // An empty code matches a press that visited no dot.
  EXPECT_TRUE((DrawPattern{"", "", {}, 0, SHAPE::V}).CODE_MATCH({}));
  // The value record follows the same rule.
  EXPECT_TRUE((PATTERN{"", "258", {}, 0, SHAPE::VERTICAL_LINE}).CODE_MATCH({8, 5, 2}));
  EXPECT_FALSE((PATTERN{"", "258", {}, 0, SHAPE::VERTICAL_LINE}).CODE_MATCH({8, 5}));
}

}  // namespace
}  // namespace glyph

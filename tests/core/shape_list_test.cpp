// The one list of drawable shapes: every shape but COIN, once each, in stored order; and the level
// file's shape numbers read through it.
#include <gtest/gtest.h>

#include <set>

#include "game/core/vocabulary.h"

namespace glyph {
namespace {

TEST(ShapeList, DrawableShapesAreEveryNamedShapeButTheCoinOnce) {
  std::set<SHAPE> seen;
  for (SHAPE shape : kDrawableShapes) {
    EXPECT_NE(shape, SHAPE::COIN);
    EXPECT_NE(ToString(shape), "?");
    EXPECT_TRUE(seen.insert(shape).second) << ToString(shape) << " twice";
  }
  EXPECT_EQ(kAllShapes.back(), SHAPE::COIN);
  EXPECT_EQ(seen.size() + 1, kAllShapes.size());
  // Stored order: the drawing panel's priority and the catalogue's order follow the numbers.
  for (size_t i = 1; i < kDrawableShapes.size(); ++i)
    EXPECT_LT(static_cast<int>(kDrawableShapes[i - 1]), static_cast<int>(kDrawableShapes[i]));
}

TEST(ShapeList, ShapeFromNumberKnowsOnlyStoredShapes) {
  const struct {
    int64_t number;
    std::optional<SHAPE> shape;
  } cases[] = {{0, SHAPE::SEVEN}, {17, SHAPE::U}, {18, SHAPE::COIN}, {19, std::nullopt},
               {-1, std::nullopt}, {int64_t{1} << 40, std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ShapeFromNumber(c.number), c.shape) << c.number;
}

}  // namespace
}  // namespace glyph

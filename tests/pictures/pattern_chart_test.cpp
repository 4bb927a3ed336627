// The patterns' picture for the docs is laid out from the table it is given: a nineteenth shape
// gets a card of its own inside the picture, apart from the others, and the title says the count.
#include "game/pictures/pattern_chart.h"

#include <gtest/gtest.h>

#include <vector>

namespace glyph {
namespace {

TEST(PatternChart, ANineteenRowTableKeepsEveryCardInsideThePicture) {
  std::vector<ShapeRow> rows(std::begin(kShapeRows), std::end(kShapeRows));
  rows.push_back({static_cast<SHAPE>(19), "NINETEENTH", "1397", 3, 7});
  const DrawList picture = PatternChartPicture(rows);
  const PatternChartLayout layout = PatternChartLayoutFor(rows.size());
  EXPECT_EQ(picture.size.x, layout.size.x);
  EXPECT_EQ(picture.size.y, layout.size.y);
  ASSERT_EQ(layout.cards.size(), rows.size());
  for (size_t i = 0; i < layout.cards.size(); ++i) {
    const Rect& r = layout.cards[i];
    EXPECT_GE(r.x, 0) << i;
    EXPECT_GE(r.y, 0) << i;
    EXPECT_LE(r.x + r.w, picture.size.x) << i;
    EXPECT_LE(r.y + r.h, picture.size.y) << i;
    for (size_t j = 0; j < i; ++j) {
      const Rect& o = layout.cards[j];
      EXPECT_TRUE(r.x >= o.x + o.w || o.x >= r.x + r.w || r.y >= o.y + o.h || o.y >= r.y + r.h) << i << " and " << j;
    }
  }
  // The game's own 18 keep the picture of six by three.
  EXPECT_EQ(PatternChartLayoutFor(std::size(kShapeRows)).size.y, 70 + 3 * (210 + 40));
}

}  // namespace
}  // namespace glyph

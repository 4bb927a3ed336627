// One coin: the road's coin, the HUD's coin and the coin's glyph are the same picture.
#include <gtest/gtest.h>

#include <string>

#include "engine/draw_list.h"
#include "engine/textures.h"
#include "game/pictures/hud_sprites.h"
#include "game/pictures/shape_glyphs.h"
#include "game/pictures/shape_sprites.h"

namespace glyph {
namespace {

// Paints the coin under each of its names into a draw list, flattens the commands into plain
// vertices and compares those with the road's coin. The three registrations must come before the
// first paint.
std::vector<Vertex> Painted(const std::string& sprite, Rect rect) {
  DrawList list;
  Textures::Draw(list, sprite, rect, Color::White());
  std::vector<Vertex> out;
  for (const DrawCommand& c : list.commands) out.insert(out.end(), c.vertices.begin(), c.vertices.end());
  return out;
}

// Floats are compared exactly and in order, which works because one painter given the same
// rectangle and tint repeats the same arithmetic.
bool Same(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].position.x != b[i].position.x || a[i].position.y != b[i].position.y || a[i].color.r != b[i].color.r ||
        a[i].color.g != b[i].color.g || a[i].color.b != b[i].color.b || a[i].color.a != b[i].color.a)
      return false;
  }
  return true;
}

TEST(Coin, TheRoadTheHudAndTheGlyphPaintOneCoin) {
  RegisterShapeSprites();
  RegisterHudSprites();
  RegisterShapeGlyphs();
  const Rect rect{10, 20, 64, 64};
  const std::vector<Vertex> road = Painted(kCoinSprite, rect);
  // Two empty lists would count as equal, so the comparisons mean something only once the road's
  // coin has painted vertices.
  ASSERT_FALSE(road.empty());
  EXPECT_TRUE(Same(road, Painted(kHudCoin, rect)));
  EXPECT_TRUE(Same(road, Painted(ShapeGlyphName(SHAPE::COIN), rect)));
  EXPECT_TRUE(Same(road, Painted(ShapeGlyphSprite(SHAPE::COIN), rect)));
}

}  // namespace
}  // namespace glyph

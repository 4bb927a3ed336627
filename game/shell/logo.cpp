// logo.cpp: the logo's painter.
#include "game/shell/logo.h"

#include <cmath>
#include <vector>

#include "engine/draw_list.h"
#include "engine/textures.h"

namespace glyph {
namespace {

constexpr Color kRingColor{0.21f, 0.88f, 1.0f, 1};
constexpr Color kStrokeColor{1.0f, 0.31f, 0.60f, 1};
constexpr Color kDotColor{0.97f, 0.98f, 1.0f, 1};
constexpr Color kDisc{0.07f, 0.08f, 0.20f, 1};

void PaintLogo(DrawList& list, Rect r, Color tint) {
  auto mix = [&tint](Color c) { return Color{c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; };
  const float size = std::min(r.w, r.h);
  const Vec2 c = r.Center();
  list.Circle(c, size * 0.5f, mix(kDisc), 48);
  list.Ring(c, size * 0.46f, size * 0.05f, mix(kRingColor), 48);
  // The nine dots, and a "G"-like glyph stroked through seven of them: top row right to left,
  // down the left side, along the bottom, up to the middle of the right column and in.
  const float step = size * 0.22f;
  auto dot = [&](int col, int row) { return Vec2{c.x + (col - 1) * step, c.y + (row - 1) * step}; };
  const std::vector<Vec2> stroke = {dot(2, 0), dot(1, 0), dot(0, 0), dot(0, 1), dot(0, 2), dot(1, 2), dot(2, 2), dot(2, 1), dot(1, 1)};
  list.Polyline(stroke, size * 0.075f, mix(kStrokeColor));
  for (const Vec2& p : stroke) list.Circle(p, size * 0.0375f, mix(kStrokeColor), 16);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) list.Circle(dot(col, row), size * 0.045f, mix(kDotColor), 20);
}

}  // namespace

void RegisterLogo() {
  if (Textures::Resolve(kLogoSprite) != Textures::Kind::Painter) Textures::RegisterPainter(kLogoSprite, PaintLogo);
}

}  // namespace glyph

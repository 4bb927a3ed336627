// coin_painter.cpp: the coin: a rim, a face, an inner ring and an upright mark.
#include "game/pictures/coin_painter.h"

#include <algorithm>

namespace glyph {

void PaintCoin(DrawList& list, Rect r, Color tint) {
  const Vec2 c = r.Center();
  const float s = std::min(r.w, r.h);
  list.Circle(c, s * 0.48f, Color{0.75f, 0.5f, 0.05f, 1} * tint, 32);
  list.Circle(c, s * 0.4f, Color{1, 0.82f, 0.2f, 1} * tint, 32);
  list.Ring(c, s * 0.3f, s * 0.04f, Color{0.85f, 0.6f, 0.08f, 1} * tint, 32);
  list.FillRect({c.x - s * 0.05f, c.y - s * 0.2f, s * 0.1f, s * 0.4f}, Color{1, 0.95f, 0.6f, 1} * tint);
}

}  // namespace glyph

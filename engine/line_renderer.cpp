// line_renderer.cpp: the UI line's points and drawing.
#include "engine/line_renderer.h"

#include <algorithm>
#include <cmath>

namespace glyph {

// Keeps the points as given, in the element's own space, and converts them to screen space only
// while drawing, so a change to the element's placement needs no change to the points.
void LineRenderer::SetPositionCount(int count) { points_.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vec2 point) {
  if (index >= 0 && index < positionCount()) points_[static_cast<size_t>(index)] = point;
}

Vec2 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? points_[static_cast<size_t>(index)] : Vec2{};
}

void LineRenderer::SetPositions(std::vector<Vec2> points) { points_ = std::move(points); }

void LineRenderer::DrawUi(UiDrawContext& ctx, Rect) {
  if (points_.size() < 2) return;
  UiPlacement p;
  if (!PlaceUi(*gameObject(), p)) return;
  std::vector<Vec2> screen;
  screen.reserve(points_.size());
  for (Vec2 q : points_) screen.push_back(p.LocalToScreen(q));
  // Width ignores the vertical scale and the sign of the horizontal one: width 8 at canvas scale 2
  // and scale.x -0.5 draws 8 wide.
  float w = width * p.canvasScale * std::fabs(p.scale.x);
  ctx.list.Polyline(screen, w, drawColor(), loop);
}

}  // namespace glyph

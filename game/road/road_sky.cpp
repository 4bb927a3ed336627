// road_sky.cpp: the horizon is where the flat road meets the distance: the projection of a point
// far ahead on the camera's level.
#include "game/road/road_sky.h"

#include <algorithm>

namespace glyph {

void RoadSky::Draw(RenderContext& ctx) {
  const CameraView& view = ctx.view();
  Vec3 ahead = view.forward();
  ahead.y = 0;
  if (ahead.Length() < 1e-4f) return;  // looking straight up or down: no horizon in sight
  ahead = ahead / ahead.Length();
  Vec3 far = view.eye + ahead * 10000.0f;
  far.y = 0;
  Vec3 h = view.WorldToScreen(far);
  if (h.z <= 0) return;
  // Where the ground vanishes in the haze: the line the road's far edge runs along.
  Vec3 edge = view.eye + ahead * groundEnd;
  edge.y = 0;
  Vec3 e = view.WorldToScreen(edge);
  float w = view.screen.x;
  float y = std::clamp(e.z > 0 ? std::max(e.y, h.y) : h.y, 0.0f, view.screen.y);
  float glowTop = h.y - view.screen.y * glowHeight;
  DrawList& s = ctx.screen();
  if (glowTop > 0) s.Quad({0, 0}, {w, 0}, {w, glowTop}, {0, glowTop}, top);
  s.Quad({0, glowTop}, {w, glowTop}, {w, h.y}, {0, h.y}, top, top, horizon, horizon);
  // From the horizon down to the ground's far edge, the haze itself (with a little margin under
  // the road's first strip, so no seam shows).
  if (y > h.y) s.FillRect({0, h.y, w, y - h.y + 4}, horizon);
}

}  // namespace glyph

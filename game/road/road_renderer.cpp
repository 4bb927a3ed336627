// road_renderer.cpp: the strips of a road piece.
#include "game/road/road_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/live_list.h"
#include "engine/transform.h"

namespace glyph {
namespace {

// A band across one strip, from local x0 to x1 between local z0 (near) and z1 (far), at height y.
struct StripPainter {
  RenderContext& ctx;
  const RoadRenderer& road;
  const Transform& t;
  float z0, z1, d0, d1;  // the strip's ends and their camera depths

  void Band(float x0, float x1, Color c, float y = 0) const { Patch(x0, x1, 0, 1, c, y); }
  // Part of a band: from fraction f0 to f1 of the strip's length.
  void Patch(float x0, float x1, float f0, float f1, Color c, float y = 0) const {
    float za = Lerp(z0, z1, f0), zb = Lerp(z0, z1, f1);
    float da = Lerp(d0, d1, f0), db = Lerp(d0, d1, f1);
    WorldVertex q[4] = {
        {t.TransformPoint({x0, y, zb}), road.Fogged(c, db), {}},
        {t.TransformPoint({x1, y, zb}), road.Fogged(c, db), {}},
        {t.TransformPoint({x1, y, za}), road.Fogged(c, da), {}},
        {t.TransformPoint({x0, y, za}), road.Fogged(c, da), {}},
    };
    ctx.Polygon(q, 4);
  }
  // An upright face along the strip at local x, from height 0 to h.
  void Wall(float x, float h, Color c) const {
    WorldVertex q[4] = {
        {t.TransformPoint({x, h, z1}), road.Fogged(c, d1), {}},
        {t.TransformPoint({x, h, z0}), road.Fogged(c, d0), {}},
        {t.TransformPoint({x, 0, z0}), road.Fogged(c, d0), {}},
        {t.TransformPoint({x, 0, z1}), road.Fogged(c, d1), {}},
    };
    ctx.Polygon(q, 4);
  }
};

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

LiveList<RoadRenderer>& Pieces() {
  static LiveList<RoadRenderer> pieces;
  return pieces;
}

}  // namespace

const std::vector<RoadRenderer*>& RoadRenderer::Live() { return Pieces().items(); }

void RoadRenderer::OnEnable() { Pieces().Join(this, &RoadRenderer::slot_); }

void RoadRenderer::OnDisable() { Pieces().Leave(this, &RoadRenderer::slot_); }

Color RoadRenderer::Fogged(Color base, float depth) const {
  float k = fogEnd > fogStart ? Clamp01((depth - fogStart) / (fogEnd - fogStart)) : 0.0f;
  k = k * k * (3 - 2 * k);  // eased, so the road melts into the sky without a visible edge
  Color c = Color::Lerp(base, fog, k) * color;
  c.a = base.a * color.a;
  return c;
}

void RoadRenderer::Draw(RenderContext& ctx) {
  const CameraView& view = ctx.view();
  const Transform& t = transform();
  auto depthAt = [&](float z) { return view.ToCamera(t.TransformPoint({0, 0, z})).z; };
  if (stripLength <= 0 || length <= 0) return;
  // A piece wholly behind the camera or wholly in the fog draws nothing (a long run leaves many
  // pieces behind).
  float nearEnd = depthAt(0), farEnd = depthAt(length);
  if (std::max(nearEnd, farEnd) < view.nearPlane || std::min(nearEnd, farEnd) > fogEnd) return;

  const float curbWidth = 0.5f, curbHeight = 0.18f, lineWidth = 0.12f;
  // On a beat the edge lines widen and whiten and the ground's grid brightens, then settle.
  const float pulse = std::clamp(beat, 0.0f, 1.0f);
  const Color edge = Color::Lerp(edgeLine, Color::White(), 0.55f * pulse);
  const float edgeWidth = lineWidth * 1.5f * (1 + 1.3f * pulse);
  const Color grid = Color::Lerp(groundLine, Color{0.85f, 0.55f, 1, 1}, 0.75f * pulse);
  const float half = width / 2;
  const int strips = static_cast<int>(std::ceil(length / stripLength));
  // Far to near: a nearer strip may cover the curb of a farther one.
  for (int i = strips - 1; i >= 0; --i) {
    float z0 = static_cast<float>(i) * stripLength;
    float z1 = std::min(length, z0 + stripLength);
    float d0 = depthAt(z0), d1 = depthAt(z1);
    // Behind the camera, or lost in the fog (where the ground is the sky's colour anyway).
    if (std::max(d0, d1) < view.nearPlane || std::min(d0, d1) > fogEnd) continue;
    StripPainter p{ctx, *this, t, z0, z1, d0, d1};
    // Strip numbers from the world origin keep the marks in step across pieces.
    long n = std::lround((t.TransformPoint({0, 0, z0}).z) / stripLength);
    bool odd = (n % 2 + 2) % 2 == 1;

    // Ground on both sides, with lines running along the road to the horizon and a cross line
    // every fourth strip.
    float outer = half + curbWidth;
    p.Band(-outer - sideWidth, -outer, ground);
    p.Band(outer, outer + sideWidth, ground);
    if (n % 4 == 0) {
      float f = lineWidth * 2 / stripLength;
      p.Patch(-outer - sideWidth, -outer, 0, f, grid);
      p.Patch(outer, outer + sideWidth, 0, f, grid);
    }
    for (float x : {2.0f, 5.0f, 9.0f, 14.0f, 21.0f, 30.0f, 42.0f, 58.0f, 78.0f}) {
      if (x > sideWidth) break;
      p.Band(-outer - x - lineWidth, -outer - x + lineWidth, grid);
      p.Band(outer + x - lineWidth, outer + x + lineWidth, grid);
    }

    // The running surface in alternating tiles of two strips.
    bool alt = ((n / 2) % 2 + 2) % 2 == 1;
    p.Band(-half, half, alt ? surfaceAlt : surface);
    // Glowing edges and dashed lane marks between the three lanes.
    p.Band(-half, -half + edgeWidth, edge);
    p.Band(half - edgeWidth, half, edge);
    if (odd) {
      float lane = width / 6;
      p.Band(-lane - lineWidth, -lane + lineWidth, laneMark);
      p.Band(lane - lineWidth, lane + lineWidth, laneMark);
    }

    // Raised curbs in alternating blocks; their inner faces look toward the road.
    Color c = odd ? curb : curbAlt;
    p.Wall(-half, curbHeight, Darker(c, 0.7f));
    p.Wall(half, curbHeight, Darker(c, 0.7f));
    p.Band(-outer, -half, c, curbHeight);
    p.Band(half, outer, c, curbHeight);
  }
}

}  // namespace glyph

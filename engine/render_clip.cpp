// render_clip.cpp: clipping triangles and draw lists to convex regions (UI fills).
#include "engine/render_clip.h"

namespace glyph {

// Cuts UI geometry down to a convex region. A triangle goes through the region's edges in turn,
// each cut working on what the last one left, and the remaining polygon is appended as a fan. A
// draw list takes the same path command by command, except that a text is kept or dropped whole.
void ClipTrianglesToConvex(const std::vector<Vertex>& triangles, const std::vector<Vec2>& convex,
                           std::vector<Vertex>& out) {
  if (convex.size() < 3) return;
  // Winding of the region: the inside lies to the same side of every edge.
  float area = 0;
  for (size_t i = 0; i < convex.size(); ++i) {
    Vec2 a = convex[i], b = convex[(i + 1) % convex.size()];
    area += a.x * b.y - b.x * a.y;
  }
  // The sum is twice the signed area: corners (0,0), (1,0), (1,1), (0,1) give 2, so side is 1 and
  // point (0.5, 0.5) scores +0.5 against the first edge. Reversed corners flip both signs.
  float side = area >= 0 ? 1.0f : -1.0f;
  std::vector<Vertex> poly, scratch;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    poly.assign(triangles.begin() + static_cast<long>(t), triangles.begin() + static_cast<long>(t) + 3);
    for (size_t i = 0; i < convex.size() && !poly.empty(); ++i) {
      Vec2 a = convex[i], b = convex[(i + 1) % convex.size()];
      Vec2 e = b - a;
      ClipPolygon(
          poly, scratch,
          [&](const Vertex& v) { return side * (e.x * (v.position.y - a.y) - e.y * (v.position.x - a.x)); },
          LerpVertex);
    }
    if (poly.size() >= 3) FanTriangles(poly, out);
  }
}

void ClipDrawList(const DrawList& in, const std::vector<Vec2>& convex, DrawList& out) {
  for (const auto& c : in.commands) {
    if (c.kind == DrawCommand::Kind::Text) {
      // Three copies of the anchor score alike at each edge, so the probe survives whole or
      // vanishes; an anchor on the border is kept.
      std::vector<Vertex> probe{{c.position, {}, {}}, {c.position, {}, {}}, {c.position, {}, {}}};
      std::vector<Vertex> kept;
      ClipTrianglesToConvex(probe, convex, kept);
      if (!kept.empty()) out.commands.push_back(c);
      continue;
    }
    std::vector<Vertex> clipped;
    ClipTrianglesToConvex(c.vertices, convex, clipped);
    if (!clipped.empty()) out.Triangles(std::move(clipped), c.texture);
  }
}

}  // namespace glyph

// render_clip.h: polygon clipping shared by the renderers, the UI fills and the painters: cut a
// convex polygon by a half-plane (Sutherland-Hodgman), interpolating colour and texture coordinates.
#pragma once
#include <vector>

#include "engine/draw_list.h"

namespace glyph {

inline Vertex LerpVertex(const Vertex& a, const Vertex& b, float t) {
  return {{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
          Color::Lerp(a.color, b.color, t),
          {a.uv.x + (b.uv.x - a.uv.x) * t, a.uv.y + (b.uv.y - a.uv.y) * t}};
}

// Keeps the part of `poly` where distance(v) >= 0; distance must be linear in the vertex.
// `scratch` is reused storage. V needs a Lerp(a, b, t) reachable as lerp(a, b, t).
template <class V, class Distance, class LerpFn>
void ClipPolygon(std::vector<V>& poly, std::vector<V>& scratch, Distance distance, LerpFn lerp) {
  if (poly.empty()) return;
  scratch.clear();
  size_t n = poly.size();
  for (size_t i = 0; i < n; ++i) {
    const V& a = poly[i];
    const V& b = poly[(i + 1) % n];
    float da = distance(a), db = distance(b);
    if (da >= 0) scratch.push_back(a);
    if ((da >= 0) != (db >= 0)) scratch.push_back(lerp(a, b, da / (da - db)));
  }
  poly.swap(scratch);
}

// Appends the polygon as a triangle fan.
template <class V>
void FanTriangles(const std::vector<V>& poly, std::vector<V>& out) {
  for (size_t i = 1; i + 1 < poly.size(); ++i) {
    out.push_back(poly[0]);
    out.push_back(poly[i]);
    out.push_back(poly[i + 1]);
  }
}

// Clips triangles (every three vertices) to a convex polygon given by its corners in either
// winding; appends what lies inside to `out`.
void ClipTrianglesToConvex(const std::vector<Vertex>& triangles, const std::vector<Vec2>& convex,
                           std::vector<Vertex>& out);
// Clips every triangle command of `in` to the convex polygon and appends the result to `out`;
// texts whose anchor lies inside pass through.
void ClipDrawList(const DrawList& in, const std::vector<Vec2>& convex, DrawList& out);

}  // namespace glyph

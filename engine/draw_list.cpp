// draw_list.cpp: shape helpers that turn into triangles.
#include "engine/draw_list.h"

#include <cmath>
#include <cstring>

#include "engine/digest.h"

namespace glyph {

// Builds a frame as an ordered list of commands that a back end paints later. The shape helpers
// work out corner points and end in Triangles, either directly or through Quad, FillRect, Line and
// Circle; Text alone appends a command of its own. Triangles joins a batch to the last command
// when both have the same texture, and it looks no further back, so painting order is kept.
// Vertices must come in threes, since a stray one would shift the triangles merged after it.
// Fingerprint walks the finished list and digests it, so a frame can be compared with another.
void DrawList::Triangles(std::vector<Vertex> vertices, std::string texture) {
  if (vertices.size() < 3) return;
  // Merge with the previous batch when it draws the same way.
  if (!commands.empty() && commands.back().kind == DrawCommand::Kind::Triangles && commands.back().texture == texture) {
    auto& v = commands.back().vertices;
    v.insert(v.end(), vertices.begin(), vertices.end());
    return;
  }
  DrawCommand c;
  c.kind = DrawCommand::Kind::Triangles;
  c.vertices = std::move(vertices);
  c.texture = std::move(texture);
  commands.push_back(std::move(c));
}

void DrawList::Triangle(Vec2 a, Vec2 b, Vec2 c, Color color) { Triangles({{a, color, {}}, {b, color, {}}, {c, color, {}}}); }

void DrawList::Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color color) { Quad(a, b, c, d, color, color, color, color); }

void DrawList::Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ca, Color cb, Color cc, Color cd) {
  // Two triangles, a-b-c and a-c-d, share the diagonal from a to c, so the corners must run round
  // the shape; crossed corners would fold it.
  Triangles({{a, ca, {}}, {b, cb, {}}, {c, cc, {}}, {a, ca, {}}, {c, cc, {}}, {d, cd, {}}});
}

void DrawList::FillRect(Rect r, Color color) {
  Quad({r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, color);
}

// The border lies inside r. Top and bottom take the full width and the sides fit between them, so
// no corner is painted twice, which would show with a translucent colour. With a 100 by 50
// rectangle and w = 2, the sides start 2 down and are 46 high.
void DrawList::StrokeRect(Rect r, float w, Color color) {
  FillRect({r.x, r.y, r.w, w}, color);
  FillRect({r.x, r.y + r.h - w, r.w, w}, color);
  FillRect({r.x, r.y + w, w, r.h - 2 * w}, color);
  FillRect({r.x + r.w - w, r.y + w, w, r.h - 2 * w}, color);
}

void DrawList::Line(Vec2 a, Vec2 b, float width, Color color) {
  Vec2 d = b - a;
  float len = d.Length();
  // Too short to have a direction, and the division by len below needs one.
  if (len < 1e-4f) return;
  // Half the width, at right angles to the line: from (0,0) to (10,0) with width 4, n is (0,2) and
  // the quad spans y from -2 to 2.
  Vec2 n{-d.y / len * width / 2, d.x / len * width / 2};
  Quad(a + n, b + n, b - n, a - n, color);
}

void DrawList::Polyline(const std::vector<Vec2>& points, float width, Color color, bool closed) {
  if (points.size() < 2) return;
  for (size_t i = 0; i + 1 < points.size(); ++i) Line(points[i], points[i + 1], width, color);
  if (closed) Line(points.back(), points.front(), width, color);
  // Round joints so thick lines have no notches.
  for (const auto& p : points) Circle(p, width / 2, color, 12);
}

namespace {
// The angle of the i-th of n steps round a full turn; the last step ends exactly where the first
// began, so the closing edge is the same edge in both of its triangles (no seam).
float TurnAngle(int i, int n) { return i % n == 0 ? 0.0f : 6.2831853f * i / n; }

// The points of a unit circle at those n + 1 angles (cosine, sine), worked out once per count:
// the game's shapes draw dozens of circles and rings every frame.
const std::vector<Vec2>& UnitTurn(int n) {
  // Counts up to 128 each keep their own table per thread. Larger ones share `other`, which is
  // refilled at each call, so a returned reference to it holds only until the next such call on
  // that thread.
  constexpr int kKept = 128;
  thread_local std::vector<Vec2> kept[kKept + 1];
  thread_local std::vector<Vec2> other;
  std::vector<Vec2>& points = n <= kKept ? kept[n] : other;
  if (points.size() != static_cast<size_t>(n) + 1 || n > kKept) {
    points.resize(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) points[static_cast<size_t>(i)] = {std::cos(TurnAngle(i, n)), std::sin(TurnAngle(i, n))};
  }
  return points;
}
}  // namespace

void DrawList::Circle(Vec2 c, float r, Color color, int segments) {
  if (segments <= 0) return;
  std::vector<Vertex> v;
  v.reserve(static_cast<size_t>(segments) * 3);
  // The table has segments + 1 points, so turn[i + 1] is valid for the last slice too.
  const std::vector<Vec2>& turn = UnitTurn(segments);
  for (size_t i = 0; i < static_cast<size_t>(segments); ++i) {
    v.push_back({c, color, {}});
    v.push_back({{c.x + turn[i].x * r, c.y + turn[i].y * r}, color, {}});
    v.push_back({{c.x + turn[i + 1].x * r, c.y + turn[i + 1].y * r}, color, {}});
  }
  Triangles(std::move(v));
}

// The radius r runs along the middle of the band: r = 10 and w = 4 paint from 8 to 12.
void DrawList::Ring(Vec2 c, float r, float w, Color color, int segments) {
  if (segments <= 0) return;
  const std::vector<Vec2>& turn = UnitTurn(segments);
  for (size_t i = 0; i < static_cast<size_t>(segments); ++i) {
    Vec2 o0 = turn[i], o1 = turn[i + 1];
    Quad(c + o0 * (r + w / 2), c + o1 * (r + w / 2), c + o1 * (r - w / 2), c + o0 * (r - w / 2), color);
  }
}

void DrawList::Pie(Vec2 c, float r, float fraction, Color color, int segments) {
  fraction = Clamp01(fraction);
  // Fewer slices for a smaller arc keep their angle about the same: 32 segments at fraction 0.25
  // give 8.
  int n = std::max(1, static_cast<int>(std::ceil(segments * fraction)));
  std::vector<Vertex> v;
  for (int i = 0; i < n; ++i) {
    // Minus a quarter turn is the top, and with y down growing angles run clockwise. At fraction
    // 0.25 the last edge ends at angle 0, pointing right.
    float a0 = -1.5707963f + 6.2831853f * fraction * i / n;
    float a1 = -1.5707963f + 6.2831853f * fraction * (i + 1) / n;
    v.push_back({c, color, {}});
    v.push_back({{c.x + std::cos(a0) * r, c.y + std::sin(a0) * r}, color, {}});
    v.push_back({{c.x + std::cos(a1) * r, c.y + std::sin(a1) * r}, color, {}});
  }
  if (fraction > 0) Triangles(std::move(v));
}

void DrawList::Image(const std::string& texture, Rect r, Color tint, Vec2 off, Vec2 scale) {
  // `off` is the texture coordinate of the top left corner and off + scale that of the bottom
  // right, so a scale of 2 repeats the picture twice along that axis.
  Vec2 u0 = off, u1 = off + Vec2{scale.x, scale.y};
  Triangles({{{r.x, r.y}, tint, {u0.x, u0.y}},
             {{r.x + r.w, r.y}, tint, {u1.x, u0.y}},
             {{r.x + r.w, r.y + r.h}, tint, {u1.x, u1.y}},
             {{r.x, r.y}, tint, {u0.x, u0.y}},
             {{r.x + r.w, r.y + r.h}, tint, {u1.x, u1.y}},
             {{r.x, r.y + r.h}, tint, {u0.x, u1.y}}},
            texture);
}

void DrawList::Text(std::string text, Vec2 position, float size, Color color, TextAlign align, bool bold) {
  DrawCommand c;
  c.kind = DrawCommand::Kind::Text;
  c.text = std::move(text);
  c.position = position;
  c.size = size;
  c.color = color;
  c.align = align;
  c.bold = bold;
  commands.push_back(std::move(c));
}

}  // namespace glyph

namespace glyph {

uint64_t Fingerprint(const DrawList& frame) {
  Digest64 d;
  d.Value(frame.size);
  d.Value(frame.clearColor);
  // Counts and lengths go in before their contents, so the same bytes split differently between
  // commands give a different input.
  d.Value(frame.commands.size());
  for (const DrawCommand& c : frame.commands) {
    d.Value(c.kind);
    d.Text(c.texture);
    d.Value(c.vertices.size());
    d.Add(c.vertices.data(), c.vertices.size() * sizeof(Vertex));
    if (c.kind == DrawCommand::Kind::Text) {
      d.Text(c.text);
      d.Value(c.position);
      d.Value(c.size);
      d.Value(c.color);
      d.Value(c.align);
      d.Value(c.bold);
    }
  }
  return d.value();
}

}  // namespace glyph

// shape_sprites.cpp: the painters of the shape glyphs, dot patterns, frames, coin and goal.
#include "game/level/shape_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/textures.h"

namespace glyph {
namespace {

using Strokes = std::vector<std::vector<int>>;

// Dots:  1 2 3
//        4 5 6
//        7 8 9
const std::array<Strokes, kFigureShapeCount>& StrokeTable() {
  // Rows are looked up by the integer value of SHAPE, so their order must follow the enum. Each
  // row is a list of pen strokes: X has two, so the pen lifts between its arms.
  static const std::array<Strokes, kFigureShapeCount> table{{
      {{1, 2, 3, 5, 7}},           // SEVEN
      {{1, 4, 7, 8}},              // L_DOWN: a short foot
      {{2, 5, 8}},                 // VERTICAL_LINE
      {{1, 8, 3}},                 // V
      {{4, 5, 6}},                 // HORIZONTAL_LINE
      {{1, 2, 3, 5, 9}},           // SEVEN_INVERTED
      {{1, 4, 7, 8, 9}},           // L
      {{3, 6, 9, 8, 7}},           // L_INVERTED
      {{7, 5, 3}},                 // DIAGONAL_LINE
      {{1, 2, 3, 5, 7, 8, 9}},     // Z
      {{2, 5, 8, 7}},              // HOOK
      {{7, 4, 1, 2, 3, 6, 9}},     // U_INVERTED
      {{1, 5, 9}, {3, 5, 7}},      // X
      {{2, 5, 8, 9}},              // HOOK_INVERTED
      {{3, 2, 1, 4, 7, 8, 9}},     // C
      {{7, 4, 1, 5, 9, 6, 3}},     // N
      {{4, 5, 6, 9}},              // HOOK_SIDE
      {{1, 4, 7, 8, 9, 6, 3}},     // U
  }};
  return table;
}

// Insets the unit grid by the margin on each side, then scales it to the rectangle. With margin
// 0.18 and a width of 100, the left column lands at 18, the middle one at 50 and the right one at
// 82.
Vec2 At(Rect r, int dot, float margin) {
  Vec2 p = DotPosition(dot);
  return {r.x + r.w * (margin + (1 - 2 * margin) * p.x), r.y + r.h * (margin + (1 - 2 * margin) * p.y)};
}

// Every painter passes its colours through here, so one tint acts on the whole picture.
Color Tinted(Color base, Color tint) { return base * tint; }

void PaintGlyph(DrawList& list, Rect r, Color tint, SHAPE shape) {
  // The thickness scales with the width. At 100 wide the stroke is 13 thick, so an outer dot at 18
  // paints out to 11.5 and stays inside the rectangle.
  const float width = r.w * 0.13f;
  for (const auto& stroke : ShapeStrokes(shape)) {
    std::vector<Vec2> points;
    for (int dot : stroke) points.push_back(At(r, dot, 0.18f));
    list.Polyline(points, width, Tinted(Color::White(), tint));
    // Round joints and ends.
    for (const Vec2& p : points) list.Circle(p, width / 2, Tinted(Color::White(), tint), 16);
  }
}

void PaintPattern(DrawList& list, Rect r, Color tint, SHAPE shape) {
  const std::vector<int> lit = PatternDotsFor(shape);
  const Color dim = Tinted({1, 1, 1, 0.28f}, tint);
  const Color on = Tinted(Color::White(), tint);
  // The path through the lit dots, thin, then the dots on top of it.
  for (const auto& stroke : ShapeStrokes(shape)) {
    std::vector<Vec2> points;
    for (int dot : stroke) points.push_back(At(r, dot, 0.18f));
    list.Polyline(points, r.w * 0.045f, Tinted({1, 1, 1, 0.75f}, tint));
  }
  // Goes over all nine dots, so the unlit ones still show the grid faintly. Walking the grid
  // rather than the strokes also draws a shared dot once, such as the 5 where the arms of X cross.
  for (int dot = 1; dot <= 9; ++dot) {
    const bool isLit = std::find(lit.begin(), lit.end(), dot) != lit.end();
    Vec2 c = At(r, dot, 0.18f);
    if (isLit) {
      list.Circle(c, r.w * 0.085f, on, 20);
      list.Ring(c, r.w * 0.12f, r.w * 0.025f, on, 24);
    } else {
      list.Circle(c, r.w * 0.05f, dim, 16);
    }
  }
}

// The panel: a dark plate with a bright square frame.
void PaintPanelFrame(DrawList& list, Rect r, Color tint) {
  // Painted back to front: plate, then frame, then studs, each covering part of the one before.
  list.FillRect({r.x + r.w * 0.04f, r.y + r.h * 0.04f, r.w * 0.92f, r.h * 0.92f}, Tinted({0.06f, 0.06f, 0.12f, 0.88f}, tint));
  list.StrokeRect({r.x + r.w * 0.04f, r.y + r.h * 0.04f, r.w * 0.92f, r.h * 0.92f}, r.w * 0.05f,
                  Tinted({0.92f, 0.94f, 1, 1}, tint));
  // Corner studs.
  const float s = r.w * 0.1f;
  // Each point is a stud's top left corner, hence the minus s on the right and bottom. The studs
  // start at the outer edge and are 0.1 wide, so they cover the frame's corners, which are inset
  // by 0.04.
  for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w - s, r.y}, Vec2{r.x, r.y + r.h - s}, Vec2{r.x + r.w - s, r.y + r.h - s}})
    list.FillRect({c.x, c.y, s, s}, Tinted({1, 0.85f, 0.3f, 1}, tint));
}

// The pattern board: a rounded, diamond-cornered plate with a double ring border.
void PaintPatternFrame(DrawList& list, Rect r, Color tint) {
  Vec2 c = r.Center();
  const float h = r.w * 0.5f;
  std::vector<Vec2> octagon;
  for (int k = 0; k < 8; ++k) {
    // Starting at 22.5 degrees and stepping by 45 puts flat sides at the top, bottom, left and
    // right instead of points.
    float a = 3.14159265f / 8 + k * 3.14159265f / 4;
    octagon.push_back({c.x + h * 0.98f * std::cos(a), c.y + h * 0.98f * std::sin(a)});
  }
  // Fills the octagon as a fan of triangles around the centre; the modulo joins corner 7 back to
  // corner 0.
  for (int k = 0; k < 8; ++k)
    list.Triangle(c, octagon[static_cast<size_t>(k)], octagon[static_cast<size_t>((k + 1) % 8)],
                  Tinted({0.1f, 0.02f, 0.16f, 0.9f}, tint));
  list.Polyline(octagon, r.w * 0.04f, Tinted({0.75f, 0.5f, 1, 1}, tint), true);
  std::vector<Vec2> inner;
  // Pulls each corner towards the centre, so the inner ring keeps the outer one's shape: radius
  // 0.49 of the width becomes about 0.42.
  for (const Vec2& p : octagon) inner.push_back(c + (p - c) * 0.86f);
  list.Polyline(inner, r.w * 0.015f, Tinted({0.75f, 0.5f, 1, 0.7f}, tint), true);
}

void PaintGlow(DrawList& list, Rect r, Color tint) {
  Vec2 c = r.Center();
  // The discs overlap, with radii from 0.5 down to 0.1 of the width. The rim gets one faint layer
  // and the centre five, which makes the light build up inwards.
  for (int k = 5; k >= 1; --k) list.Circle(c, r.w * 0.1f * k, Tinted({1, 1, 1, 0.22f}, tint), 32);
}

void PaintCoin(DrawList& list, Rect r, Color tint) {
  Vec2 c = r.Center();
  // Rim, face, ring and bar go on in this order; drawn later, the larger discs would hide the
  // smaller parts.
  list.Circle(c, r.w * 0.48f, Tinted({0.75f, 0.5f, 0.05f, 1}, tint), 32);
  list.Circle(c, r.w * 0.4f, Tinted({1, 0.82f, 0.2f, 1}, tint), 32);
  list.Ring(c, r.w * 0.3f, r.w * 0.04f, Tinted({0.85f, 0.6f, 0.08f, 1}, tint), 32);
  list.FillRect({c.x - r.w * 0.05f, c.y - r.h * 0.2f, r.w * 0.1f, r.h * 0.4f}, Tinted({1, 0.95f, 0.6f, 1}, tint));
}

// The goal: an arch of checkered posts and a banner.
void PaintGoal(DrawList& list, Rect r, Color tint) {
  const float post = r.w * 0.08f;
  const int squares = 8;
  for (int i = 0; i < squares; ++i) {
    Color c = i % 2 ? Color{0.1f, 0.1f, 0.1f, 1} : Color::White();
    // The posts fill the lower 80 percent in eight squares of a tenth of the height each: the
    // first starts at 0.2, the last at 0.9 and ends at the bottom edge.
    float y = r.y + r.h * 0.2f + i * (r.h * 0.8f / squares);
    list.FillRect({r.x, y, post, r.h * 0.8f / squares}, Tinted(c, tint));
    list.FillRect({r.x + r.w - post, y, post, r.h * 0.8f / squares}, Tinted(c, tint));
  }
  list.FillRect({r.x, r.y, r.w, r.h * 0.2f}, Tinted({0.1f, 0.75f, 0.35f, 1}, tint));
  // The checks cover the banner's lowest strip, from 0.16 to 0.2 of the height, so they must be
  // drawn after it.
  for (int i = 0; i < 12; ++i) {
    Color c = i % 2 ? Color{0.1f, 0.1f, 0.1f, 1} : Color::White();
    list.FillRect({r.x + i * r.w / 12, r.y + r.h * 0.16f, r.w / 12, r.h * 0.04f}, Tinted(c, tint));
  }
}

// A checkered band across the road at the finish line.
void PaintGoalStripe(DrawList& list, Rect r, Color tint) {
  const int cols = 10, rows = 2;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < cols; ++x) {
      // Adding row and column shifts the second row by one square: (0,0) is white, while (1,0) and
      // (0,1) are dark.
      Color c = (x + y) % 2 ? Color{0.1f, 0.1f, 0.1f, 1} : Color::White();
      list.FillRect({r.x + x * r.w / cols, r.y + y * r.h / rows, r.w / cols, r.h / rows}, Tinted(c, tint));
    }
}

}  // namespace

Vec2 DotPosition(int dot) {
  // Out-of-range dots are clamped to the nearest valid one, so 0 acts as 1. Dot 6 gives k = 5:
  // column 2 and row 1, or (1, 0.5).
  const int k = std::clamp(dot, 1, 9) - 1;
  return {0.5f * static_cast<float>(k % 3), 0.5f * static_cast<float>(k / 3)};
}

const std::vector<std::vector<int>>& ShapeStrokes(SHAPE shape) {
  static const Strokes kNone;
  const int index = static_cast<int>(shape);
  // A value without a row gets the shared empty list, so callers simply draw no stroke. It is
  // static because a reference to it is returned.
  if (index < 0 || index >= kFigureShapeCount) return kNone;
  return StrokeTable()[static_cast<size_t>(index)];
}

std::vector<int> PatternDotsFor(SHAPE shape) {
  // The dots a stroke passes through; a diagonal from a corner to the middle of the far side
  // lights only its ends.
  std::vector<int> dots;
  for (const auto& stroke : ShapeStrokes(shape))
    for (int dot : stroke)
      if (std::find(dots.begin(), dots.end(), dot) == dots.end()) dots.push_back(dot);
  // Strokes list dots in drawing order; sorting gives grid order. V's 1, 8, 3 becomes 1, 3, 8.
  std::sort(dots.begin(), dots.end());
  return dots;
}

std::string ShapeGlyphSprite(SHAPE shape) { return "glyph/" + std::string(ToString(shape)); }
std::string ShapePatternSprite(SHAPE shape) { return "pattern/" + std::string(ToString(shape)); }

void RegisterShapeSprites() {
  // Registered again after the store was cleared (tests clear it between worlds).
  if (Textures::Resolve(kGoalStripeSprite) == Textures::Kind::Painter) return;
  {
    for (int i = 0; i < kFigureShapeCount; ++i) {
      const SHAPE shape = static_cast<SHAPE>(i);
      // The painter runs after this loop has ended, so it captures the shape by value.
      Textures::RegisterPainter(ShapeGlyphSprite(shape),
                                [shape](DrawList& list, Rect r, Color tint) { PaintGlyph(list, r, tint, shape); });
      Textures::RegisterPainter(ShapePatternSprite(shape),
                                [shape](DrawList& list, Rect r, Color tint) { PaintPattern(list, r, tint, shape); });
    }
    Textures::RegisterPainter(kPanelFrameSprite, PaintPanelFrame);
    Textures::RegisterPainter(kPatternFrameSprite, PaintPatternFrame);
    Textures::RegisterPainter(kGlowSprite, PaintGlow);
    Textures::RegisterPainter(kCoinSprite, PaintCoin);
    Textures::RegisterPainter(kGoalSprite, PaintGoal);
    // Keep this registration last: the check at the top takes this name as proof that the whole
    // set is present.
    Textures::RegisterPainter(kGoalStripeSprite, PaintGoalStripe);
  }
}

}  // namespace glyph

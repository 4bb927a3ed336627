// shape_glyphs.cpp: painting glyphs, patterns and grid dots.
#include "game/pictures/shape_glyphs.h"

#include <algorithm>
#include <vector>

#include "engine/textures.h"
#include "game/core/patterns.h"
#include "game/pictures/coin_painter.h"

namespace glyph {
namespace {

// Draws a shape either as one bold stroke or as a dot grid with its pattern lit, along with the
// single dots of a grid. Both pictures place their points through GlyphDotPlace, so a shape has
// the same form in each. RegisterShapeGlyphs puts the painters in the sprite store under names
// built from the shape, and it has to run before those names are drawn.
constexpr float kMargin = 0.2f;  // of the rectangle's side, around the outer dots

Color Scaled(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

std::vector<Vec2> StrokePoints(Rect rect, SHAPE shape) {
  std::vector<Vec2> points;
  for (int dot : StrokeFor(shape)) points.push_back(GlyphDotPlace(rect, dot));
  return points;
}

}  // namespace

Vec2 GlyphDotPlace(Rect r, int dot) {
  // Columns 0, 1 and 2 land at 0.2, 0.5 and 0.8 of the width, and rows likewise of the height.
  float fx = kMargin + (1 - 2 * kMargin) * 0.5f * static_cast<float>(DotColumn(dot));
  float fy = kMargin + (1 - 2 * kMargin) * 0.5f * static_cast<float>(DotRow(dot));
  return {r.x + r.w * fx, r.y + r.h * fy};
}

void DrawShapeGlyph(DrawList& list, Rect rect, SHAPE shape, Color tint) {
  if (IsCoin(shape)) {
    PaintCoin(list, rect, tint);
    return;
  }
  std::vector<Vec2> points = StrokePoints(rect, shape);
  // A shape without a stroke draws nothing; the round head below needs a first point.
  if (points.empty()) return;
  float side = std::min(rect.w, rect.h);
  // A dark rim under a bright stroke keeps the glyph readable on any background.
  list.Polyline(points, side * 0.19f, Color{0.03f, 0.03f, 0.08f, 0.85f} * tint);
  list.Polyline(points, side * 0.13f, tint);
  // The stroke's start, marked by a round head, tells which way the pattern is drawn.
  list.Circle(points.front(), side * 0.085f, tint, 20);
}

void DrawPatternDots(DrawList& list, Rect rect, SHAPE shape, Color tint) {
  float side = std::min(rect.w, rect.h);
  DotSet lit = PatternFor(shape);
  std::vector<Vec2> points = StrokePoints(rect, shape);
  // Drawn before the dots so that they lie on top of the line. Lit dots come from PatternFor and
  // the line from StrokeFor, so the two must agree for the line to meet lit dots.
  if (points.size() >= 2) list.Polyline(points, side * 0.05f, Scaled(tint, 0.8f));
  for (int dot = 1; dot <= kGridDots; ++dot) {
    Vec2 c = GlyphDotPlace(rect, dot);
    if (lit.count(dot)) {
      list.Circle(c, side * 0.075f, tint, 20);
      list.Ring(c, side * 0.11f, side * 0.022f, tint, 24);
    } else {
      list.Circle(c, side * 0.045f, Scaled(tint, 0.3f), 16);
    }
  }
  // The first dot of the stroke carries a second ring: where to put the finger down.
  if (!points.empty()) list.Ring(points.front(), side * 0.15f, side * 0.015f, Scaled(tint, 0.7f), 24);
}

void DrawGridDot(DrawList& list, Rect rect, Color tint) {
  Vec2 c = rect.Center();
  float side = std::min(rect.w, rect.h);
  list.Circle(c, side * 0.36f, Scaled(tint, 0.35f), 24);
  list.Circle(c, side * 0.24f, tint, 24);
}

void DrawAssistDot(DrawList& list, Rect rect, Color tint, bool start) {
  Vec2 c = rect.Center();
  float side = std::min(rect.w, rect.h);
  list.Ring(c, side * 0.36f, side * 0.05f, tint, 32);
  // The extra ring marks the starting dot and, at 0.47 of the side plus half its band, still fits
  // inside the square.
  if (start) list.Ring(c, side * 0.47f, side * 0.035f, Scaled(tint, 0.8f), 36);
}

std::string ShapeGlyphName(SHAPE shape) { return "shape/" + std::string(ToString(shape)); }
std::string PatternDotsName(SHAPE shape) { return "dots/" + std::string(ToString(shape)); }

void RegisterShapeGlyphs() {
  // This one name answers for the whole set: once it has a painter, nothing below is registered,
  // so it must not be registered elsewhere first.
  if (Textures::Resolve(kGridDotSprite) == Textures::Kind::Painter) return;
  for (SHAPE shape : kAllShapes) {
    // The shape is captured by value because the painter outlives the loop variable.
    Textures::RegisterPainter(ShapeGlyphName(shape),
                              [shape](DrawList& list, Rect r, Color tint) { DrawShapeGlyph(list, r, shape, tint); });
    Textures::RegisterPainter(PatternDotsName(shape),
                              [shape](DrawList& list, Rect r, Color tint) { DrawPatternDots(list, r, shape, tint); });
  }
  Textures::RegisterPainter(kGridDotSprite, DrawGridDot);
  Textures::RegisterPainter(kAssistDotSprite, [](DrawList& list, Rect r, Color tint) { DrawAssistDot(list, r, tint, false); });
  Textures::RegisterPainter(kAssistStartSprite, [](DrawList& list, Rect r, Color tint) { DrawAssistDot(list, r, tint, true); });
}

}  // namespace glyph

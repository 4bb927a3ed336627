// shape_sprites.cpp: the painters of the obstacle frames, the glow and the goal.
#include "game/pictures/shape_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/textures.h"
#include "game/core/patterns.h"
#include "game/pictures/coin_painter.h"
#include "game/pictures/shape_glyphs.h"

namespace glyph {
namespace {

Color Tinted(Color base, Color tint) { return base * tint; }


// The panel: a dark plate with a bright square frame.
void PaintPanelFrame(DrawList& list, Rect r, Color tint) {
  list.FillRect({r.x + r.w * 0.04f, r.y + r.h * 0.04f, r.w * 0.92f, r.h * 0.92f}, Tinted({0.06f, 0.06f, 0.12f, 0.88f}, tint));
  list.StrokeRect({r.x + r.w * 0.04f, r.y + r.h * 0.04f, r.w * 0.92f, r.h * 0.92f}, r.w * 0.05f,
                  Tinted({0.92f, 0.94f, 1, 1}, tint));
  // Corner studs.
  const float s = r.w * 0.1f;
  for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w - s, r.y}, Vec2{r.x, r.y + r.h - s}, Vec2{r.x + r.w - s, r.y + r.h - s}})
    list.FillRect({c.x, c.y, s, s}, Tinted({1, 0.85f, 0.3f, 1}, tint));
}

// The pattern board: a rounded, diamond-cornered plate with a double ring border.
void PaintPatternFrame(DrawList& list, Rect r, Color tint) {
  Vec2 c = r.Center();
  const float h = r.w * 0.5f;
  std::vector<Vec2> octagon;
  for (int k = 0; k < 8; ++k) {
    float a = 3.14159265f / 8 + k * 3.14159265f / 4;
    octagon.push_back({c.x + h * 0.98f * std::cos(a), c.y + h * 0.98f * std::sin(a)});
  }
  for (int k = 0; k < 8; ++k)
    list.Triangle(c, octagon[static_cast<size_t>(k)], octagon[static_cast<size_t>((k + 1) % 8)],
                  Tinted({0.1f, 0.02f, 0.16f, 0.9f}, tint));
  list.Polyline(octagon, r.w * 0.04f, Tinted({0.75f, 0.5f, 1, 1}, tint), true);
  std::vector<Vec2> inner;
  for (const Vec2& p : octagon) inner.push_back(c + (p - c) * 0.86f);
  list.Polyline(inner, r.w * 0.015f, Tinted({0.75f, 0.5f, 1, 0.7f}, tint), true);
}

void PaintGlow(DrawList& list, Rect r, Color tint) {
  Vec2 c = r.Center();
  for (int k = 5; k >= 1; --k) list.Circle(c, r.w * 0.1f * k, Tinted({1, 1, 1, 0.22f}, tint), 32);
}

// The goal: an arch of checkered posts and a banner.
void PaintGoal(DrawList& list, Rect r, Color tint) {
  const float post = r.w * 0.08f;
  const int squares = 8;
  for (int i = 0; i < squares; ++i) {
    Color c = i % 2 ? Color{0.1f, 0.1f, 0.1f, 1} : Color::White();
    float y = r.y + r.h * 0.2f + i * (r.h * 0.8f / squares);
    list.FillRect({r.x, y, post, r.h * 0.8f / squares}, Tinted(c, tint));
    list.FillRect({r.x + r.w - post, y, post, r.h * 0.8f / squares}, Tinted(c, tint));
  }
  list.FillRect({r.x, r.y, r.w, r.h * 0.2f}, Tinted({0.1f, 0.75f, 0.35f, 1}, tint));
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
      Color c = (x + y) % 2 ? Color{0.1f, 0.1f, 0.1f, 1} : Color::White();
      list.FillRect({r.x + x * r.w / cols, r.y + y * r.h / rows, r.w / cols, r.h / rows}, Tinted(c, tint));
    }
}

}  // namespace

std::vector<int> PatternDotsFor(SHAPE shape) {
  const DotSet dots = PatternFor(shape);
  return {dots.begin(), dots.end()};
}

std::string ShapeGlyphSprite(SHAPE shape) { return ShapeGlyphName(shape); }
std::string ShapePatternSprite(SHAPE shape) { return PatternDotsName(shape); }

void RegisterShapeSprites() {
  RegisterShapeGlyphs();  // the shapes and their dot patterns, drawn as the drawing panel draws them
  // Registered again after the store was cleared (tests clear it between worlds).
  if (Textures::Resolve(kGoalStripeSprite) == Textures::Kind::Painter) return;
  {
    Textures::RegisterPainter(kPanelFrameSprite, PaintPanelFrame);
    Textures::RegisterPainter(kPatternFrameSprite, PaintPatternFrame);
    Textures::RegisterPainter(kGlowSprite, PaintGlow);
    Textures::RegisterPainter(kCoinSprite, PaintCoin);
    Textures::RegisterPainter(kGoalSprite, PaintGoal);
    Textures::RegisterPainter(kGoalStripeSprite, PaintGoalStripe);
  }
}

}  // namespace glyph

// shape_glyphs.h: the one place that draws each shape's glyph and each pattern's dots, into any
// rectangle of a draw list: the figure, the obstacles, the drawing panel and the pattern docs use it.
#pragma once
#include <string>

#include "engine/draw_list.h"
#include "engine/math.h"
#include "game/core/vocabulary.h"

namespace glyph {

// The centre of dot 1..9 inside a rectangle (screen space, y down), with a margin around the grid.
Vec2 GlyphDotPlace(Rect rect, int dot);

// The shape as a bold stroke through its pattern's dots, in drawing order; COIN draws a coin.
void DrawShapeGlyph(DrawList& list, Rect rect, SHAPE shape, Color tint = Color::White());
// The 3x3 grid of dots with the shape's pattern lit and the stroke joining them; COIN shows the
// grid alone.
void DrawPatternDots(DrawList& list, Rect rect, SHAPE shape, Color tint = Color::White());
// One dot of the drawing panel: dim or lit by the image's alpha, which the caller tints.
void DrawGridDot(DrawList& list, Rect rect, Color tint);
// The assist's mark around one dot of the panel (a rect a little larger than the dot): a ring, as
// a lit dot of a pattern carries; the stroke's first dot gets the pattern's second, outer ring.
void DrawAssistDot(DrawList& list, Rect rect, Color tint, bool start);

// Sprite names under which the painters are registered, for renderers and images.
std::string ShapeGlyphName(SHAPE shape);   // "shape/SEVEN"
std::string PatternDotsName(SHAPE shape);  // "dots/SEVEN"
inline constexpr const char* kGridDotSprite = "dots/dot";
inline constexpr const char* kAssistDotSprite = "dots/assist";
inline constexpr const char* kAssistStartSprite = "dots/assist_start";
// Registers every glyph, pattern and the grid dot with the sprite store (again after a clear).
void RegisterShapeGlyphs();

}  // namespace glyph

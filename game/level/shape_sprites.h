// shape_sprites.h: every picture of the road's objects, drawn in code: the 18 shape glyphs, the
// dot patterns, the two obstacle frames, the glow, the coin and the goal. Restyle them here.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"
#include "game/run/vocabulary.h"

namespace glyph {

// Registers the painters with the sprite store (idempotent).
void RegisterShapeSprites();

// Sprite names.
std::string ShapeGlyphSprite(SHAPE shape);    // "glyph/SEVEN": the shape as a bold stroke
std::string ShapePatternSprite(SHAPE shape);  // "pattern/SEVEN": the 3×3 grid with the shape's dots
inline constexpr const char* kPanelFrameSprite = "obstacle/panel_frame";
inline constexpr const char* kPatternFrameSprite = "obstacle/pattern_frame";
inline constexpr const char* kGlowSprite = "obstacle/glow";
inline constexpr const char* kCoinSprite = "coin";
inline constexpr const char* kGoalSprite = "goal";
inline constexpr const char* kGoalStripeSprite = "goal/stripe";

// The stroke of a shape's glyph, as dots of the 3×3 grid (1 top left .. 9 bottom right), one
// list per pen stroke. Empty for COIN.
const std::vector<std::vector<int>>& ShapeStrokes(SHAPE shape);
// The dots the pattern of a shape lights (the one place the pattern look reads them from).
std::vector<int> PatternDotsFor(SHAPE shape);
// Where dot 1..9 sits in a unit square (x right, y down).
Vec2 DotPosition(int dot);

}  // namespace glyph

// shape_sprites.h: the pictures of the road's objects: the two obstacle frames, the glow and the
// goal are painted here; the shapes' glyphs and dot patterns come from shape_glyphs.h and the coin
// from coin_painter.h, under the sprite names below.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"
#include "game/core/vocabulary.h"

namespace glyph {

// Registers the painters with the sprite store (idempotent).
void RegisterShapeSprites();

// Sprite names. The shapes and their dot patterns are the drawing panel's own pictures, so an
// obstacle shows exactly what the player draws.
std::string ShapeGlyphSprite(SHAPE shape);    // the shape as a bold stroke through its dots
std::string ShapePatternSprite(SHAPE shape);  // the 3×3 grid with the shape's pattern lit
inline constexpr const char* kPanelFrameSprite = "obstacle/panel_frame";
inline constexpr const char* kPatternFrameSprite = "obstacle/pattern_frame";
inline constexpr const char* kGlowSprite = "obstacle/glow";
inline constexpr const char* kCoinSprite = "coin";
inline constexpr const char* kGoalSprite = "goal";
inline constexpr const char* kGoalStripeSprite = "goal/stripe";

// The dots the pattern of a shape lights, ascending; empty for COIN.
std::vector<int> PatternDotsFor(SHAPE shape);

}  // namespace glyph

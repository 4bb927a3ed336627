// coin_painter.h: the one picture of a coin, for the road's coins, the HUD's coin counts and the
// coin's glyph alike, so the coin the figure takes is the coin the counter shows.
#pragma once
#include "engine/draw_list.h"
#include "engine/math.h"

namespace glyph {

// A gold coin filling the largest square centred in `r`; `tint` multiplies its colours (white for
// the coin as it is).
void PaintCoin(DrawList& list, Rect r, Color tint);

}  // namespace glyph

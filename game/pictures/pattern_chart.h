// pattern_chart.h: the picture of the patterns for the docs (glyphrun-patterns --out): a card per
// shape of a table, its dots lit and joined in drawing order, its glyph in the corner, its name and
// code; six cards a row, as many rows as the table needs.
#pragma once
#include <span>
#include <vector>

#include "engine/draw_list.h"
#include "game/core/vocabulary.h"

namespace glyph {

// The picture's size and each card's place for `count` shapes.
struct PatternChartLayout {
  Vec2 size;
  std::vector<Rect> cards;
};
PatternChartLayout PatternChartLayoutFor(size_t count);

// The picture of the shapes of `shapes` (the game's table, or one a test passes in).
DrawList PatternChartPicture(std::span<const ShapeRow> shapes = kShapeRows);

}  // namespace glyph

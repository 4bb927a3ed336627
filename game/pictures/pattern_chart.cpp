// pattern_chart.cpp: the patterns' picture laid out from the table's length.
#include "game/pictures/pattern_chart.h"

#include <set>
#include <string>

#include "game/pictures/shape_glyphs.h"

namespace glyph {
namespace {
constexpr int kColumns = 6;
constexpr float kCell = 210, kTitle = 70, kLabels = 40;
}  // namespace

PatternChartLayout PatternChartLayoutFor(size_t count) {
  PatternChartLayout layout;
  const size_t rows = (count + kColumns - 1) / kColumns;
  layout.size = {kColumns * kCell, kTitle + static_cast<float>(rows) * (kCell + kLabels)};
  for (size_t i = 0; i < count; ++i) {
    const float x = static_cast<float>(i % kColumns) * kCell, y = kTitle + static_cast<float>(i / kColumns) * (kCell + kLabels);
    layout.cards.push_back({x + 8, y, kCell - 16, kCell + 32});
  }
  return layout;
}

DrawList PatternChartPicture(std::span<const ShapeRow> shapes) {
  const PatternChartLayout layout = PatternChartLayoutFor(shapes.size());
  DrawList list;
  list.size = layout.size;
  list.clearColor = {0.06f, 0.06f, 0.12f, 1};
  list.Text("Glyph Runner: the " + std::to_string(shapes.size()) + " patterns (dots 1-9, 1 top left, 9 bottom right)",
            {list.size.x / 2, 22}, 26, Color::White(), TextAlign::Center, true);
  for (size_t i = 0; i < shapes.size(); ++i) {
    const ShapeRow& shape = shapes[i];
    const Rect card = layout.cards[i];
    const float x = card.x - 8, y = card.y;
    list.FillRect(card, {0.11f, 0.11f, 0.2f, 1});
    // The pattern's dots, with the glyph the obstacles show small in the corner.
    DrawPatternDots(list, {x + 20, y + 12, kCell - 40, kCell - 40}, shape.shape, {0.45f, 0.95f, 1, 1});
    DrawShapeGlyph(list, {x + kCell - 62, y + 6, 48, 48}, shape.shape, {1, 0.85f, 0.35f, 1});
    // The name and the code on lines of their own: side by side the long names ran into the next card.
    std::set<char> dots(shape.stroke.begin(), shape.stroke.end());
    list.Text(ShapeTitle(shape.name), {x + kCell / 2, y + kCell - 22}, 17, Color::White(), TextAlign::Center);
    list.Text(std::string(dots.begin(), dots.end()), {x + kCell / 2, y + kCell + 2}, 15, {0.7f, 0.75f, 0.9f, 1},
              TextAlign::Center);
  }
  return list;
}

}  // namespace glyph

// shape_chart.h: the chart of every shape a gate can demand, over the screen that opens it (the
// song list, the pause panel): each shape's pattern on the dots (the ringed dot is where the stroke
// starts), its glyph as PANEL gates show it, its name and its dots' keys, painted by the game's own
// painters (shape_glyphs.h). A dim layer under the card takes the pointer, so nothing behind it is
// pressed while it is open; the screen that owns it gives it its key (H) and Escape.
#pragma once
#include <cstddef>
#include <span>

#include "engine/component.h"
#include "engine/game_object.h"
#include "game/core/vocabulary.h"

namespace glyph {

class Button;
class Transform;
class World;

class ShapeChart : public Component {
 public:
  GameObject* panel = nullptr;  // the dim layer and the card: hidden while the chart is closed
  Button* closeButton = nullptr;

  void Open();
  void Close();
  void Toggle();
  bool isOpen() const { return panel && panel->activeSelf(); }
  // The screen's keys for the chart: H opens and closes it, Escape closes it. Returns whether the
  // frame's keys were the chart's (it was open, or H opened it), so the screen's own wait.
  bool HandleKeys(bool mayOpen);
};

// The card's cells, one per shape in the order of kDrawableShapes: "Cell" objects whose children
// are "Dots" (the pattern), "Glyph" (the shape), "Name" and "Keys".
ShapeChart* BuildShapeChart(World& world, Transform* canvas);
// The chart of the shapes of `shapes` (the game's table, or one a test passes in).
ShapeChart* BuildShapeChart(World& world, Transform* canvas, std::span<const ShapeRow> shapes);

// The chart's grid for `count` shapes: six columns of three rows at full size while they hold
// them, else the columns and rows that keep the cells largest, scaled to fit the card.
struct ShapeChartGrid {
  int columns;
  int rows;
  float scale;
};
ShapeChartGrid ShapeChartGridFor(size_t count);

}  // namespace glyph

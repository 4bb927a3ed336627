// pattern_drawing_panel.h: builds the drawing panel of a game scene: the plate, the line, the
// nine dots, the controller with the game's patterns, its reaction and the keyboard drawing.
#pragma once
#include "engine/game_object.h"
#include "engine/math.h"

namespace glyph {

class DrawingController;

struct DrawingPanelLayout {
  Vec2 anchor{1, 0};        // where on the parent the panel sits (fractions; bottom right)
  Vec2 pivot{1, 0};
  Vec2 position{-40, 40};   // canvas units from the anchor
  float size = 330;         // the panel's side, canvas units
  float dotFraction = 0.56f;  // a dot's side (and reach) as a fraction of its cell
};

// Fills `panel`, an object under a canvas. Returns its controller.
DrawingController* BuildDrawingPanel(GameObject& panel, const DrawingPanelLayout& layout = {});

}  // namespace glyph

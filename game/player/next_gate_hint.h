// next_gate_hint.h: the next gate's demanded shape, small at the drawing panel's upper left edge,
// as the gate shows it (its glyph in PANEL mode, its dots in PATTERN mode): a player knows what to
// draw without searching the road. Hidden while no gate is ahead.
// With the assist on, a PANEL gate's pattern is also marked faintly on the panel's own dots (its
// dots and its start dot), as a PATTERN gate shows it; the run that showed it is an assisted run.
#pragma once
#include <array>

#include "engine/component.h"
#include "engine/game_object.h"
#include "game/core/patterns.h"
#include "game/core/vocabulary.h"
#include "game/obstacles/gates_ahead.h"

namespace glyph {

class Image;

class NextGateHint : public Component {
 public:
  Image* picture = nullptr;  // the shape
  GameObject* card = nullptr;  // the picture's backing and caption, shown with it
  std::array<Image*, kGridDots> assistMarks{};  // on the panel's dots, dot 1 first; hidden unless assisting

  void LateUpdate() override;
  GameObject* gate() const { return gate_.get(); }
  // The shape whose pattern the dots show this frame; nullopt when they show none.
  std::optional<SHAPE> assisting() const { return assisting_; }

 private:
  void MarkDots(std::optional<SHAPE> shape);
  GatesAhead gates_;
  Ref<GameObject> player_;
  Ref<GameObject> gate_;
  std::optional<SHAPE> assisting_;
};

// Builds the hint on the drawing panel (an object with a RectTransform of `panelSide` units whose
// dots, "Dot1" to "Dot9", are already built).
NextGateHint* AddNextGateHint(GameObject& panel, float panelSide);

}  // namespace glyph

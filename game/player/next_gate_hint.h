// next_gate_hint.h: the next gate's demanded shape, small at the drawing panel's upper left edge,
// as the gate shows it (its glyph in PANEL mode, its dots in PATTERN mode): a player knows what to
// draw without searching the road. Hidden while no gate is ahead.
#pragma once
#include "engine/component.h"
#include "engine/game_object.h"
#include "game/obstacles/gates_ahead.h"

namespace glyph {

class Image;

class NextGateHint : public Component {
 public:
  Image* picture = nullptr;  // the shape
  GameObject* card = nullptr;  // the picture's backing and caption, shown with it

  void LateUpdate() override;
  GameObject* gate() const { return gate_.get(); }

 private:
  GatesAhead gates_;
  Ref<GameObject> player_;
  Ref<GameObject> gate_;
};

// Builds the hint on the drawing panel (an object with a RectTransform of `panelSide` units).
NextGateHint* AddNextGateHint(GameObject& panel, float panelSide);

}  // namespace glyph

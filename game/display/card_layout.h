// card_layout.h: where a panel's card and its buttons stand, worked out from the card's own size
// so that one rule holds at every window shape: the card keeps its design size and is scaled down
// (never up) to fit the canvas with a margin all round, and its buttons stand in rows inside it,
// along its bottom edge, as wide as the card allows.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace glyph {

class GameObject;
class Transform;
class World;

inline constexpr float kCardPadding = 28;   // from the card's edges to its buttons
inline constexpr float kButtonGap = 24;     // between buttons of a row
inline constexpr float kButtonHeight = 60;
inline constexpr float kButtonMaxWidth = 240;
inline constexpr float kCardMargin = 16;    // between a fitted card and the canvas's edges
// The band along the bottom edge that a screen's key hints keep (the panels' cards stand above it).
inline constexpr float kKeyHintBand = 72;

// A button's place on its card: its centre from the card's centre and its size, canvas units.
struct ButtonSlot {
  Vec2 centre;
  Vec2 size;
};

// `count` buttons side by side, their row centred `rowY` from the card's centre.
std::vector<ButtonSlot> ButtonRow(Vec2 card, int count, float rowY, float height = kButtonHeight);
// The centre height of the row `fromBottom` rows up from the card's bottom edge (0: the lowest).
float BottomRowY(Vec2 card, int fromBottom = 0, float height = kButtonHeight);
// The scale (at most 1) at which a card of `card` fits a canvas of `canvas` with kCardMargin.
float FitScale(Vec2 card, Vec2 canvas);

// Keeps its object (a card centred in its parent) scaled to fit the canvas it is drawn in,
// whatever the window's shape, above a band kept clear along the canvas's bottom edge.
class FitToCanvas : public Component {
 public:
  Vec2 size;               // the card's design size
  float bottomBand = 0;    // canvas units kept clear at the bottom (a line of key hints)
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

// A card of `size` (the game's rounded panel) centred in `parent`, fitted to the canvas at every
// window shape, clear of the key hints' band.
GameObject* FittedCard(World& world, Transform* parent, Vec2 size, float bottomBand = kKeyHintBand);

}  // namespace glyph

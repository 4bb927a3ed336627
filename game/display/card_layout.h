// card_layout.h: where a panel's card and its buttons stand, worked out from the card's own size
// so that one rule holds at every window shape: the card keeps its design size and is scaled down
// (never up) to fit the canvas with a margin all round, and its buttons stand in rows inside it,
// along its bottom edge, as wide as the card allows.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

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

// Whether a screen shows the lines of key hints: not a phone's (upright or sideways), whose
// player has no keyboard and whose room goes to the controls.
inline bool KeyHintsShown(Vec2 screen) { return !IsCompactScreen(screen); }
// Draws its object's text only where KeyHintsShown: a line of key hints.
class KeyHintLine : public Component {
 public:
  void OnEnable() override { Show(); }
  void LateUpdate() override { Show(); }

 private:
  void Show();
};

// Keeps its object (a card centred in its parent) scaled to fit the canvas it is drawn in,
// whatever the window's shape, above a band kept clear along the canvas's bottom edge.
class FitToCanvas : public Component {
 public:
  Vec2 size;               // the card's design size
  Vec2 uprightSize;        // its size on a screen taller than wide (none: the same)
  float bottomBand = 0;    // canvas units kept clear at the bottom (a line of key hints)
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

// A card of `size` (the game's rounded panel) centred in `parent`, fitted to the canvas at every
// window shape, clear of the key hints' band.
GameObject* FittedCard(World& world, Transform* parent, Vec2 size, float bottomBand = kKeyHintBand);
// Gives a fitted card another design size on a screen taller than wide (a phone's canvas width).
void FitUpright(GameObject& card, Vec2 uprightSize);

// A rectangle's place on its parent: its anchor (both corners), pivot, position and size, the
// font size of the text on it and the node's scale (0: as built).
struct UiSpot {
  Vec2 anchor{0.5f, 0.5f};
  Vec2 position;
  Vec2 size;
  Vec2 pivot{0.5f, 0.5f};
  float fontSize = 0;
  float scale = 0;
  bool placed = true;  // false: the position is its owner's (a list's row), only the size changes
};

// Moves its object to `upright` while the screen is taller than wide and back to `built`
// otherwise, looked at every frame so that a phone turned over lays out again.
class UprightSpot : public Component {
 public:
  UprightSpot(const UiSpot& built, const UiSpot& upright) : built(built), upright(upright) {}
  UiSpot built, upright;
  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place();
  int placed_ = -1;  // 1: upright, 0: built, -1: not yet
};
// Adds an UprightSpot that keeps the node's rectangle (and its text's size) as built for a screen
// wider than tall.
UprightSpot* PlaceUpright(GameObject& node, const UiSpot& upright);

}  // namespace glyph

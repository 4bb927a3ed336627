// gates_ahead.h: the run's gates in road order, read from the scene, for whoever shows or marks the
// gates still to come (the next gate's shape at the drawing panel, the nearest gate standing out
// from the ones behind it). A gate is an obstacle that demands a shape; coins are not gates.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

namespace glyph {

class SpriteRenderer;
class World;

class GatesAhead {
 public:
  // The gates not yet met from `z` on (one passed by more than half a unit is behind), nearest
  // first, at most `count`. The scene's gates are read at the first call that finds any.
  std::vector<GameObject*> From(World& world, float z, size_t count);
  // The first of them, if any: the gate the figure at `z` meets next.
  GameObject* Next(World& world, float z);
  // The sprite renderers of the `k`-th gate the last From returned, its children's included: found
  // once for each gate, so a frame that marks the gates ahead searches nothing.
  const std::vector<SpriteRenderer*>& SpritesOf(size_t k);
  // The level placed its gates anew (a practice loop's next pass): every list reads them again.
  static void PlacementChanged() { ++placements_; }

 private:
  struct Entry {
    float z;
    Ref<GameObject> gate;
    std::vector<SpriteRenderer*> sprites;
    bool spritesFound = false;
  };
  std::vector<Entry> entries_;
  std::vector<size_t> returned_;  // the entries the last From returned
  size_t next_ = 0;
  bool read_ = false;
  int placement_ = 0;  // the placement the entries were read from
  static inline int placements_ = 0;  // main thread only, as every reader is
};

// The renderer of a gate's demanded shape: its glyph in PANEL mode, its dots in PATTERN mode.
SpriteRenderer* GateShapeRenderer(GameObject& gate);
// Whether the gate shows its shape's dot pattern (a PATTERN gate) rather than its glyph.
bool GateShowsPattern(GameObject& gate);

// Makes the nearest gate stand out: the gates behind it (further down the road) are drawn faint, so
// in a dense passage the next glyph never hides among the ones after it. On the level's object.
class GateFocus : public Component {
 public:
  float behindAlpha = 0.4f;  // the gates after the nearest
  int window = 12;           // how many gates ahead are set each frame

  void LateUpdate() override;

 private:
  GatesAhead gates_;
  Ref<GameObject> player_;
};

}  // namespace glyph

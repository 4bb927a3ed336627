// contact_mark.h: the mark that pops over the figure when it meets a gate: a tick for a pass, a
// cross for a miss, in the player's cue palette (never told apart by colour alone); a miss also
// says "MISS" at the gate, so the player sees what happened without reading the HUD.
#pragma once
#include "engine/component.h"

namespace glyph {

class SpriteRenderer;

class ContactMark : public Component {
 public:
  SpriteRenderer* sprite = nullptr;
  SpriteRenderer* word = nullptr;  // "MISS" under the cross at a miss
  float seconds = 0.45f;  // how long a mark stays (game time), fading

  void Show(bool pass);
  bool showing() const { return left_ > 0; }
  bool pass() const { return pass_; }
  void Update() override;

 private:
  float left_ = 0;
  bool pass_ = true;
};

}  // namespace glyph

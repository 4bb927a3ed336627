// ui_motion.h: small movements of the displays, on real time so they also play over a frozen
// game: a pop when an element appears, a gentle pulse, and a group fade.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace glyph {

class Graphic;

// Grows from `from` times its size back to its own size each time it is shown.
class PopIn : public Component {
 public:
  float from = 1.6f;
  float duration = 0.28f;  // real seconds
  void OnEnable() override;
  void Replay();  // the pop again, on an element already shown
  void Update() override;

 private:
  float t_ = 0;
  Vec3 rest_{1, 1, 1};
  bool restKnown_ = false;
};

// Breathes: scales between 1 and 1 + amount, `rate` times a second.
class Pulse : public Component {
 public:
  float amount = 0.06f;
  float rate = 1.2f;
  bool gameTime = false;  // on game time it holds still while the game is paused
  void Update() override;

 private:
  Vec3 rest_{1, 1, 1};
  bool restKnown_ = false;
};

// Shakes its element sideways for a moment and brings it back to rest: "not this way".
class Nudge : public Component {
 public:
  float amplitude = 14;    // canvas units
  float duration = 0.36f;  // real seconds
  void Play();
  bool playing() const { return t_ < duration; }
  void Update() override;

 private:
  float t_ = 1e9f;
  Vec2 rest_;
};

// Fades every graphic under its object together, keeping each one's own colour.
class AlphaGroup : public Component {
 public:
  void SetAlpha(float alpha);
  float alpha() const { return alpha_; }
  // Takes the graphics (and their own alphas) under the object; the first fade does it too.
  void Collect();

 private:
  struct Entry {
    Graphic* graphic;
    float baseAlpha;
  };
  std::vector<Entry> entries_;
  float alpha_ = 1;
  bool collected_ = false;
};

}  // namespace glyph

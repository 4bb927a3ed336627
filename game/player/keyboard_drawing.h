// keyboard_drawing.h: drawing from the keyboard on the desktop: hold the number keys of the dots
// (1-9, top row or keypad) and release them together; the dots go through the same visits and
// check as a drawn stroke.
#pragma once
#include "engine/component.h"

namespace glyph {

class KeyboardDrawing : public Component {
 public:
  void Update() override;
  bool strokeActive() const { return active_; }

 private:
  bool active_ = false;
};

// The dot a key stands for (1..9), or 0.
int DotForKey(int keyCode);

}  // namespace glyph

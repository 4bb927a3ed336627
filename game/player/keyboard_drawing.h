// keyboard_drawing.h: drawing from the keyboard on the desktop: hold the number keys of the dots
// and release them together; the dots go through the same visits and check as a drawn stroke.
// The top row's digits are the dots' labels (1 top left, 9 bottom right); the number pad maps by
// position, as its keys lie: 7 8 9 the top row of dots, 4 5 6 the middle, 1 2 3 the bottom.
#pragma once
#include "engine/component.h"
#include "engine/input.h"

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
// The number pad's key that stands for a dot.
KeyCode KeypadKeyForDot(int dot);

}  // namespace glyph

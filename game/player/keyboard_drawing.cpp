// keyboard_drawing.cpp: number keys as dot visits, the check when the last key is up.
#include "game/player/keyboard_drawing.h"

#include "engine/input.h"
#include "game/core/patterns.h"
#include "game/player/drawing_controller.h"
#include "game/player/point_number.h"

namespace glyph {
namespace {

KeyCode TopRowKey(int dot) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + dot); }

bool KeyOfDot(int dot, bool (*pressed)(KeyCode)) {
  return pressed(TopRowKey(dot)) || pressed(KeypadKeyForDot(dot));
}

bool AnyDotKeyHeld() {
  for (int dot = 1; dot <= kGridDots; ++dot) {
    if (KeyOfDot(dot, &Input::GetKey)) return true;
  }
  return false;
}

}  // namespace

KeyCode KeypadKeyForDot(int dot) {
  // The pad's top row is 7 8 9 and its bottom row 1 2 3; the grid's top row is dots 1 2 3.
  const int key = (2 - DotRow(dot)) * 3 + DotColumn(dot) + 1;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + key - 1);
}

int DotForKey(int key) {
  if (key >= static_cast<int>(KeyCode::Alpha1) && key <= static_cast<int>(KeyCode::Alpha9))
    return key - static_cast<int>(KeyCode::Alpha0);
  for (int dot = 1; dot <= kGridDots; ++dot) {
    if (key == static_cast<int>(KeypadKeyForDot(dot))) return dot;
  }
  return 0;
}

void KeyboardDrawing::Update() {
  DrawingController* controller = DrawingController::Instance;
  if (!controller) return;
  // Keys pressed this frame, in dot order (a frame has no order among its keys).
  for (int dot = 1; dot <= kGridDots; ++dot) {
    if (!KeyOfDot(dot, &Input::GetKeyDown)) continue;
    if (!active_) {
      active_ = true;
      controller->BeginKeyStroke();
    }
    if (PointNumber* point = controller->DotNumbered(dot)) point->OnPointerOver();
    else controller->AddValue(dot, {});
  }
  // All the keys are up: the stroke is done.
  if (active_ && !AnyDotKeyHeld()) {
    active_ = false;
    controller->CheckForPattern();
  }
  // The line shows this frame's keys whichever of the two updates ran first.
  if (active_) controller->DrawLine();
}

}  // namespace glyph

// keyboard_drawing.cpp: number keys as dot visits, the check when the last key is up.
#include "game/player/keyboard_drawing.h"

#include "engine/input.h"
#include "game/player/drawing_controller.h"
#include "game/player/point_number.h"

namespace glyph {
namespace {

bool AnyDotKeyHeld() {
  for (int dot = 1; dot <= 9; ++dot) {
    if (Input::GetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + dot)) ||
        Input::GetKey(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + dot - 1)))
      return true;
  }
  return false;
}

}  // namespace

int DotForKey(int key) {
  if (key >= static_cast<int>(KeyCode::Alpha1) && key <= static_cast<int>(KeyCode::Alpha9))
    return key - static_cast<int>(KeyCode::Alpha0);
  if (key >= static_cast<int>(KeyCode::Keypad1) && key <= static_cast<int>(KeyCode::Keypad9))
    return key - static_cast<int>(KeyCode::Keypad1) + 1;
  return 0;
}

void KeyboardDrawing::Update() {
  DrawingController* controller = DrawingController::Instance;
  if (!controller) return;
  // Keys pressed this frame, in dot order (a frame has no order among its keys).
  for (int dot = 1; dot <= 9; ++dot) {
    bool down = Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + dot)) ||
                Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + dot - 1));
    if (!down) continue;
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

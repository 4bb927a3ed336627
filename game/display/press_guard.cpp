// press_guard.cpp: the held moment, counted on real time (the result freezes game time).
#include "game/display/press_guard.h"

#include "engine/time.h"
#include "engine/ui.h"

namespace glyph {

void PressGuard::OnEnable() {
  shown_ = 0;
  Hold(true);
}

void PressGuard::Update() {
  if (!holding()) return;
  shown_ += Time::unscaledDeltaTime();
  if (!holding()) Hold(false);
}

void PressGuard::Hold(bool held) {
  for (Button* button : buttons) button->interactable = !held;
}

}  // namespace glyph

// click.h: a mouse click (press and release) in the middle of a control, and the frame that reads it.
#pragma once
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace glyph::test {

inline void Click(World& world, const GameObject& control) {
  const Vec2 at = control.GetComponent<RectTransform>()->ScreenRect().Center();
  Input::QueuePointerDown(at);
  Input::QueuePointerUp(at);
  world.Step();
}
inline void Click(World& world, const Component& control) { Click(world, *control.gameObject()); }

}  // namespace glyph::test

// rotation.cpp: the spin, in game time, so it stands still while the game is paused.
#include "game/road/rotation.h"

#include "engine/game_object.h"
#include "engine/time.h"

namespace glyph {

void Rotation::Update() {
  float degrees = speed * Time::deltaTime();
  Transform& t = transform();
  // About the object's own axes, x, then y, then z: each turn composes on the local side.
  if (xAxis) t.localRotation = t.localRotation * Quat::Euler({degrees, 0, 0});
  if (yAxis) t.localRotation = t.localRotation * Quat::Euler({0, degrees, 0});
  if (zAxis) t.localRotation = t.localRotation * Quat::Euler({0, 0, degrees});
}

}  // namespace glyph

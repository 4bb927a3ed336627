// camera_shake.h: jolts a node (the camera's) for a moment when a life is lost.
#pragma once
#include "engine/component.h"

namespace glyph {

class CameraShake : public Component {
 public:
  // A routine that the caller runs on its own component: for `duration` seconds of game time the
  // node jumps among offsets of 0 or -magnitude in local x and y, stopping at once when the run is
  // lost or cleared; the node is always left at its rest position.
  Routine Shake(float duration, float magnitude);
};

}  // namespace glyph

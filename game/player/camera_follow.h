// camera_follow.h: keeps the camera at the offset from the figure it had when the figure was found.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace glyph {

class CameraFollow : public Component {
 public:
  Transform* target = nullptr;  // the node followed; found by the tag "Player" when left empty
  Vec3 Offset;                  // target position minus camera position, measured once
  bool playerFound = false;     // the camera does not move before the offset is measured

  void Start() override;
  void LateUpdate() override;
  // The node of the object tagged "Player", or null.
  Transform* GetPlayer() const;

 private:
  Routine FindTarget();
};

}  // namespace glyph

// tutorial_obstacle.h: the mark of a tutorial's obstacle. Meeting it in a wrong shape costs no life:
// the figure says so through OnMissed, and the tutorial puts the figure back at ResetPoint.
#pragma once
#include "engine/component.h"
#include "engine/event.h"

namespace glyph {

class Transform;

class TutorialObstacle : public Component {
 public:
  Transform* ResetPoint = nullptr;
  // Raised when the figure meets a marked obstacle in a wrong shape.
  static inline Event<TutorialObstacle&> OnMissed;
};

}  // namespace glyph

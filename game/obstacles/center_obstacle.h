// center_obstacle.h: slides an object sideways onto the road's centre line (world x = 0) at a
// constant speed in game time, snapping onto it once within 0.05 units.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace glyph {

class CenterObstacle : public Component {
 public:
  float speed = 6;     // world units per second
  bool start = false;  // cleared at start; read nowhere

  void Start() override { start = false; }
  void Move();  // starts MoveToCenter on this object
  Routine MoveToCenter();
};

}  // namespace glyph

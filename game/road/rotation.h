// rotation.h: spins a decorative object about its own axes.
#pragma once
#include "engine/component.h"

namespace glyph {

class Rotation : public Component {
 public:
  bool xAxis = false, yAxis = false, zAxis = false;  // the local axes to spin about
  float speed = 0;                                   // degrees per second of game time

  void Update() override;
};

}  // namespace glyph

// road_offset.h: scrolls a surface's texture with the game clock.
#pragma once
#include "engine/component.h"

namespace glyph {

class Renderer;

class RoadOffset : public Component {
 public:
  float scrollSpeed = 0;     // texture offset units per second of game time
  Renderer* rend = nullptr;  // the object's renderer, taken at start

  void Start() override;
  void Update() override;
};

}  // namespace glyph

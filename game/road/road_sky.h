// road_sky.h: the sky over the road: a haze along the horizon fading up into the night, drawn
// before everything else from the camera it sits on, down to where the road's fog is full.
#pragma once
#include "engine/render.h"
#include "game/road/road_renderer.h"

namespace glyph {

class RoadSky : public Renderer {
 public:
  Color top = kRoadSkyColor;
  Color horizon = kRoadHazeColor;
  float glowHeight = 0.25f;        // of the screen's height, above the horizon
  float groundEnd = kRoadFogEnd;   // the depth where the road melts into the haze

  RoadSky() { sortingOrder = -1000; }
  void Draw(RenderContext& context) override;
};

}  // namespace glyph

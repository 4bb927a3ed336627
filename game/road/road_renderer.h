// road_renderer.h: one piece of road in perspective: ground, surface tiles, curbs, edge lines and
// lane dashes, drawn in strips from far to near and fading into the sky with distance, so there
// is no depth buffer to need and flat colours never suffer the affine mapping of textures. The
// marks stand still on the ground, so they stream past the camera at the figure's speed.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/render.h"

namespace glyph {

// The night sky above, which the camera clears to; the haze the far road fades into, which the
// sky's glow meets at the horizon; and the depth where the haze is full.
inline constexpr Color kRoadSkyColor{0.02f, 0.02f, 0.06f, 1};
inline constexpr Color kRoadHazeColor{0.17f, 0.06f, 0.26f, 1};
inline constexpr float kRoadFogEnd = 58;

class RoadRenderer : public Renderer {
 public:
  float length = 60;       // along local +z from the piece's origin
  float width = 6;         // the running surface, centred on local x = 0
  float sideWidth = 90;    // ground on each side of the curbs
  float stripLength = 1;   // one strip; marks are laid on whole strips
  Color surface{0.13f, 0.14f, 0.21f, 1};
  Color surfaceAlt{0.16f, 0.17f, 0.25f, 1};
  Color curb{0.95f, 0.2f, 0.55f, 1};
  Color curbAlt{0.95f, 0.95f, 1, 1};
  Color edgeLine{0.3f, 0.95f, 1, 1};
  Color laneMark{0.85f, 0.88f, 1, 0.9f};
  Color ground{0.08f, 0.05f, 0.15f, 1};
  Color groundLine{0.45f, 0.2f, 0.75f, 1};
  Color fog = kRoadHazeColor;
  float fogStart = 20;          // camera depth where the fog begins
  float fogEnd = kRoadFogEnd;   // and where it is full: nothing is drawn beyond
  float beat = 0;               // 0..1: the song's beat pulse (BeatPulse): edges and grid light up

  RoadRenderer() { sortingOrder = -100; }  // the ground lies under everything on it
  void Draw(RenderContext& context) override;
  void OnEnable() override;
  void OnDisable() override;

  // The enabled pieces of every world, in no order (each is added and removed in constant time):
  // the beat pulse lights these, without a search of the level every frame.
  static const std::vector<RoadRenderer*>& Live();

  // The colour of a point at a camera depth, fogged (exposed for tests).
  Color Fogged(Color base, float depth) const;

 private:
  int32_t slot_ = -1;
};

}  // namespace glyph

// road_piece.h: the road piece template (look, trigger, spawn point, roadside lights) and the
// first piece of a game scene.
#pragma once
#include "engine/game_object.h"
#include "engine/math.h"

namespace glyph {

inline constexpr float kRoadPieceLength = 60;
inline constexpr float kRoadWidth = 6;

// A Template: fills `root` with one piece running from its origin along +z.
void BuildRoadPiece(GameObject& root);
// Lays the first piece so the road starts behind the figure (at the origin) and under the camera;
// entering it lays the next one at once.
inline constexpr float kRoadBehindFigure = 20;  // the first piece starts this far behind the figure
GameObject* LayFirstRoadPiece(World& world, Vec3 start = {0, 0, -kRoadBehindFigure});

}  // namespace glyph

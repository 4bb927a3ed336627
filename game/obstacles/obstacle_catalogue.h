// obstacle_catalogue.h: the templates of the road's objects: one obstacle per shape and obstacle
// mode, the coin and the goal. A PANEL obstacle is a framed plate showing the demanded shape's
// glyph that rises out of the road; a PATTERN obstacle is an octagonal board showing the dots of
// the shape's pattern that slides in from the side onto the centre line.
#pragma once
#include <vector>

#include "engine/world.h"
#include "game/obstacles/obstacles_manager.h"
#include "game/core/vocabulary.h"

namespace glyph {

// Sizes in world units (the road is kRoadWidth wide, the figure runs along x = 0).
inline constexpr float kRoadWidth = 4.0f;
inline constexpr float kObstacleSize = 2.4f;
inline constexpr float kPatternSlideFrom = 3.2f;  // PATTERN boards wait this far to the side
inline constexpr float kPatternSlideSpeed = 9.0f;
inline constexpr float kEntranceSeconds = 0.45f;

// Every template carries: tag "Obstacle", a trigger BoxCollider, an EnemyTag with its shape, and an
// Animator whose bool "Enter" plays the entrance. Obstacles (not coins) have a "TAG Sprite" child
// with a "Glow" under it, both tinted by the level's colours.
Template ObstacleTemplate(SHAPE shape, LEVEL_OBSTACLES mode);
Template CoinTemplate();
Template GoalTemplate();  // tag "Goal"

// The whole catalogue: PANEL for every shape, then PATTERN for every shape, then the coin.
std::vector<ObstaclePair> ObstaclesTemplates();

}  // namespace glyph

// obstacles_manager.h: the catalogue's lookup: the scene's component that hands out the template of
// a shape and obstacle mode (the templates are built in obstacle_catalogue.h). Lookups never fail
// for a non-empty catalogue: an unmatched one yields the first template. `ObstaclesPrefas` is the
// game's name for the template list, kept letter for letter.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/world.h"
#include "game/core/vocabulary.h"

namespace glyph {

struct ObstaclePair {
  Template ObstaclePrefab;  // the obstacle or coin to create
  SHAPE Tag = SHAPE::SEVEN; // the shape it demands, or COIN
  LEVEL_OBSTACLES OBSTACLE_TYPE = LEVEL_OBSTACLES::PANEL;
};

class ObstaclesManager : public Component {
 public:
  std::vector<ObstaclePair> ObstaclesPrefas;  // fixed order; entry 0 is the fallback

  // The first entry whose Tag is _tag, whatever its mode (the level asks coins this way).
  const Template& GetObstacle(SHAPE _tag) const;
  // The first entry whose Tag and mode both match.
  const Template& GetObstacle(SHAPE _tag, LEVEL_OBSTACLES obstacle_type) const;

 private:
  const Template& Fallback() const;
};

}  // namespace glyph

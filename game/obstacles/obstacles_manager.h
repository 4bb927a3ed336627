// obstacles_manager.h: the obstacle catalogue: one template per shape and obstacle mode, plus the
// coin. Lookups never fail for a non-empty catalogue: an unmatched one yields the first template.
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

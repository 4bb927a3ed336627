// obstacles_manager.cpp: catalogue lookups, first match wins.
#include "game/obstacles/obstacles_manager.h"

#include "engine/log.h"

namespace glyph {

const Template& ObstaclesManager::Fallback() const {
  if (!ObstaclesPrefas.empty()) return ObstaclesPrefas.front().ObstaclePrefab;
  // An empty catalogue is a scene set-up error: say so, and hand out an empty template (an empty
  // object) rather than reading past the list.
  Log::Error("ObstaclesManager has no templates");
  static const Template kEmpty;
  return kEmpty;
}

const Template& ObstaclesManager::GetObstacle(SHAPE _tag) const {
  for (const ObstaclePair& pair : ObstaclesPrefas) {
    if (pair.Tag == _tag) return pair.ObstaclePrefab;
  }
  return Fallback();
}

const Template& ObstaclesManager::GetObstacle(SHAPE _tag, LEVEL_OBSTACLES obstacle_type) const {
  for (const ObstaclePair& pair : ObstaclesPrefas) {
    if (pair.Tag == _tag && pair.OBSTACLE_TYPE == obstacle_type) return pair.ObstaclePrefab;
  }
  return Fallback();
}

}  // namespace glyph

// road_loop.cpp: laying the next road piece.
#include "game/road/road_loop.h"

#include "engine/game_object.h"
#include "engine/live_list.h"
#include "engine/physics.h"
#include "game/core/vocabulary.h"

namespace glyph {
namespace {
LiveList<RoadLoop>& Pieces() {
  static LiveList<RoadLoop> pieces;
  return pieces;
}
}  // namespace

const std::vector<RoadLoop*>& RoadLoop::Live() { return Pieces().items(); }

void RoadLoop::OnEnable() { Pieces().Join(this, &RoadLoop::slot_); }

void RoadLoop::OnDisable() { Pieces().Leave(this, &RoadLoop::slot_); }

void RoadLoop::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kTagPlayer) || hasLaid_ || !RoadPrefab || !SpawnPoint) return;
  hasLaid_ = true;
  // No parent and no rotation: the new piece stands on its own in the world.
  laid_ = world().Instantiate(RoadPrefab, nullptr, "Road", SpawnPoint->position(), true);
}

}  // namespace glyph

// road_loop.cpp: laying the next road piece.
#include "game/road/road_loop.h"

#include "engine/game_object.h"
#include "engine/physics.h"
#include "game/core/vocabulary.h"

namespace glyph {
namespace {
std::vector<RoadLoop*>& Pieces() {
  static std::vector<RoadLoop*> pieces;
  return pieces;
}
}  // namespace

const std::vector<RoadLoop*>& RoadLoop::Live() { return Pieces(); }

void RoadLoop::OnEnable() {
  slot_ = static_cast<int32_t>(Pieces().size());
  Pieces().push_back(this);
}

void RoadLoop::OnDisable() {
  auto& pieces = Pieces();
  pieces[static_cast<size_t>(slot_)] = pieces.back();
  pieces[static_cast<size_t>(slot_)]->slot_ = slot_;
  pieces.pop_back();
  slot_ = -1;
}

void RoadLoop::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag(kTagPlayer) || hasLaid_ || !RoadPrefab || !SpawnPoint) return;
  hasLaid_ = true;
  // No parent and no rotation: the new piece stands on its own in the world.
  laid_ = world().Instantiate(RoadPrefab, nullptr, "Road", SpawnPoint->position(), true);
}

}  // namespace glyph

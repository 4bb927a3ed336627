// road_loop.h: a piece of road that lays the next piece ahead when the figure enters it.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/world.h"

namespace glyph {

class RoadLoop : public Component {
 public:
  Template RoadPrefab;            // the road piece to lay next
  Transform* SpawnPoint = nullptr;  // where the next piece is laid (a node on this piece)

  void OnTriggerEnter(Collider& other) override;
  void OnEnable() override;
  void OnDisable() override;

  // The enabled pieces of every world, in no order (each is added and removed in constant time).
  static const std::vector<RoadLoop*>& Live();

  // The piece this one laid, once the figure has entered it; null before.
  GameObject* laidPiece() const { return laid_.get(); }
  bool hasLaid() const { return hasLaid_; }

 private:
  // A piece lays its next one once: entering it again (after a reset to a checkpoint behind it)
  // must not stack a second copy on the first.
  bool hasLaid_ = false;
  Ref<GameObject> laid_;
  int32_t slot_ = -1;
};

}  // namespace glyph

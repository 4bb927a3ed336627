// follow_along_road.h: keeps an object level with the figure along the road (world z), so the
// entrance zones travel ahead of it. Runs in the physics step, where the figure moves.
#pragma once
#include "engine/component.h"
#include "engine/game_object.h"

namespace glyph {

class FollowAlongRoad : public Component {
 public:
  Ref<GameObject> target;  // found by the tag "Player" when empty

  void FixedUpdate() override;
};

}  // namespace glyph

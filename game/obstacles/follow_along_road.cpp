// follow_along_road.cpp: matching the figure's distance along the road.
#include "game/obstacles/follow_along_road.h"

#include "engine/transform.h"
#include "engine/world.h"
#include "game/core/vocabulary.h"

namespace glyph {

void FollowAlongRoad::FixedUpdate() {
  if (!target) target = world().FindWithTag(kTagPlayer);
  GameObject* figure = target.get();
  if (!figure) return;
  Vec3 p = transform().position();
  p.z = figure->transform().position().z;
  transform().SetPosition(p);
}

}  // namespace glyph

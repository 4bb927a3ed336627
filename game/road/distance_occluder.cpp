// distance_occluder.cpp: hide at start, find the figure, reveal once within reach.
#include "game/road/distance_occluder.h"

#include "engine/render.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/core/vocabulary.h"

namespace glyph {

void DistanceOccluder::Start() {
  SetRenderersStatus(false);
  activated = false;
  StartCoroutine(FindPlayer());
}

Routine DistanceOccluder::FindPlayer() {
  // Once per frame until found; then one check at once, so a near object shows without waiting
  // for the next tenth frame.
  while (!Player) {
    Player = world().FindWithTag(kTagPlayer);
    co_await NextFrame();
  }
  CheckIfVisible();
}

void DistanceOccluder::Update() {
  // Every tenth frame: many occluded objects along a level cost little.
  if (Time::frameCount() % 10 == 0) CheckIfVisible();
}

void DistanceOccluder::CheckIfVisible() {
  GameObject* player = Player.get();
  if (!player || activated) return;
  float distance = Vec3::Distance(transform().position(), player->transform().position());
  if (distance <= GameConstants::OcclusionDistance) {
    SetRenderersStatus(true);
    activated = true;
  }
}

void DistanceOccluder::SetRenderersStatus(bool status) {
  for (const auto& r : Renderers) {
    if (r) r->SetEnabled(status);
  }
  for (const auto& r : MeshRenderers) {
    if (r) r->SetEnabled(status);
  }
}

}  // namespace glyph

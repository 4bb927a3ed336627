// camera_follow.cpp: finding the figure, then following it after every frame's updates.
#include "game/player/camera_follow.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/player/player_movement.h"
#include "game/core/vocabulary.h"

namespace glyph {

void CameraFollow::Start() { StartCoroutine(FindTarget()); }

Transform* CameraFollow::GetPlayer() const {
  GameObject* player = world().FindWithTag(kTagPlayer);
  return player ? &player->transform() : nullptr;
}

Routine CameraFollow::FindTarget() {
  // Once per frame until the figure is there; a scene without it leaves the camera standing.
  while (!target) {
    target = GetPlayer();
    co_await NextFrame();
  }
  Log::Info("target found");
  Offset = target->position() - transform().position();
  playerFound = true;
}

void CameraFollow::LateUpdate() {
  if (!playerFound || !target) return;
  // The figure's drawn position, so the camera glides between physics steps with it.
  transform().SetPosition(DrawnPositionOf(*target) - Offset);
}

}  // namespace glyph

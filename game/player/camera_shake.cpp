// camera_shake.cpp: the shake routine.
#include "game/player/camera_shake.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "game/core/run_state.h"

namespace glyph {
namespace {
bool RunStillGoing() {
  RunState* run = RunState::Instance;
  return !run || (!run->IsGameOver && !run->GameCleared);
}
}  // namespace

Routine CameraShake::Shake(float duration, float magnitude) {
  // The routine runs on the caller's component; it keeps only a reference to the shaken node that
  // knows when the node goes, so a camera destroyed mid-shake is simply left alone.
  Ref<GameObject> node(gameObject());
  Vec3 rest = node->transform().localPosition;
  float elapsed = 0;
  while (elapsed < duration && RunStillGoing()) {
    if (!node) co_return;
    float x = static_cast<float>(Random::Range(-1, 1)) * magnitude;
    float y = static_cast<float>(Random::Range(-1, 1)) * magnitude;
    node->transform().localPosition = Vec3{x, y, rest.z};
    elapsed += Time::deltaTime();
    Log::Info("Shaking");
    co_await NextFrame();
  }
  if (node) node->transform().localPosition = rest;
}

}  // namespace glyph

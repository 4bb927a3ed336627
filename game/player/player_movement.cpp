// player_movement.cpp: forward movement in the fixed step, and its smooth drawn position.
#include "game/player/player_movement.h"

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/core/run_state.h"
#include "game/core/vocabulary.h"

namespace glyph {

void PlayerMovement::Start() {
  canMove = true;
  speed = GameConstants::PlayerSpeed;
  if (!myRigidBody) myRigidBody = GetComponent<Rigidbody>();
  stepFrom_ = stepTo_ = transform().position();
  if (visual) visualRest_ = visual->localPosition;
}

void PlayerMovement::FixedUpdate() {
  Vec3 here = transform().position();
  RunState* run = RunState::Instance;
  bool running = run && run->GameStarted && !run->IS_GAME_OVER() && canMove;
  if (!running) {
    // Standing: the drawn position is the body's.
    stepFrom_ = stepTo_ = here;
    stepped_ = false;
    distanceKnown_ = false;
    return;
  }
  // The distance run is summed in double precision: a float position rounds at every step, and
  // over a song of minutes that rounding would carry the figure ahead of the notes. A figure put
  // somewhere else since the last step (a reset) counts on from where it stands.
  if (!distanceKnown_ || here.z != static_cast<float>(distance_)) distance_ = here.z;
  distance_ += static_cast<double>(speed) * static_cast<double>(Time::fixedDeltaTime());
  distanceKnown_ = true;
  MoveBodyTo({here.x, here.y, static_cast<float>(distance_)});
}

void PlayerMovement::Move(Vec3 direction) {
  MoveBodyTo(transform().position() + direction * speed * Time::fixedDeltaTime());
}

void PlayerMovement::MoveBodyTo(Vec3 position) {
  // The body is kinematic: placing the transform is the move; the physics step that follows
  // sweeps the figure's collider from its last place to this one, so no trigger is skipped.
  Vec3 here = transform().position();
  transform().SetPosition(position);
  stepFrom_ = here;
  stepTo_ = position;
  stepped_ = true;
}

Vec3 PlayerMovement::DrawnPosition() const {
  Vec3 here = transform().position();
  // Put somewhere else since the last step (a reset to a checkpoint): no motion to draw.
  if (!stepped_ || !(here == stepTo_)) return here;
  float t = Clamp01(Time::fixedInterpolation());
  return stepTo_ + (stepTo_ - stepFrom_) * t;
}

void PlayerMovement::LateUpdate() {
  if (!visual) return;
  // The visual is a child of the figure: it leads its rest place by the drawn offset.
  visual->localPosition = visualRest_ + transform().InverseTransformPoint(DrawnPosition());
}

Vec3 DrawnPositionOf(const Transform& node) {
  if (auto* movement = node.gameObject()->GetComponent<PlayerMovement>()) return movement->DrawnPosition();
  return node.position();
}

}  // namespace glyph

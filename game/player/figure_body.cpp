// figure_body.cpp: the figure's body parts.
#include "game/player/figure_body.h"

#include "engine/physics.h"
#include "engine/world.h"
#include "game/player/player_movement.h"
#include "game/core/vocabulary.h"

namespace glyph {

// Equips the figure to move and collide, and hands the movement its body and an empty child node,
// so the drawing can be posed apart from the collider.
PlayerMovement* AddFigureBody(GameObject& figure) {
  figure.tag = std::string(kTagPlayer);
  auto* collider = figure.AddComponent<BoxCollider>();
  collider->isTrigger = false;
  collider->size = {1, 1.6f, 0.6f};
  // Half the height of 1.6, so the box runs from y 0 to 1.6 and the figure's origin lies at its
  // feet.
  collider->center = {0, 0.8f, 0};
  auto* body = figure.AddComponent<Rigidbody>();
  GameObject* visual = figure.world().CreateObject("Visual", &figure.transform());
  auto* movement = figure.AddComponent<PlayerMovement>();
  movement->myRigidBody = body;
  movement->visual = &visual->transform();
  return movement;
}

}  // namespace glyph

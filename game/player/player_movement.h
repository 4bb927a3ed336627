// player_movement.h: carries the figure forward along the road at the run's constant speed.
#pragma once
#include "engine/component.h"
#include "engine/math.h"

namespace glyph {

class Rigidbody;
class Transform;

class PlayerMovement : public Component {
 public:
  float speed = 0;                  // world units per second; PlayerSpeed from start
  bool canMove = false;             // true from start; cleared at the goal and by the tutorial's fade
  Rigidbody* myRigidBody = nullptr; // the body that is moved (the figure's own when left empty)
  // A child that carries the figure's drawing; placed each frame where the figure is between two
  // physics steps, so it moves smoothly at any frame rate. Optional.
  Transform* visual = nullptr;

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  // Moves the body once by direction x speed x step time, with no conditions.
  void Move(Vec3 direction);

  // Where the figure is drawn this frame: between the last physics step and the next one, by the
  // fraction of a step that this frame lies past the last (Time::fixedInterpolation()). Equals
  // the body's position whenever the figure stands, and after it was put somewhere else.
  Vec3 DrawnPosition() const;

 private:
  void MoveBodyTo(Vec3 position);
  Vec3 stepFrom_;      // where the last physics step started
  Vec3 stepTo_;        // where it left the figure
  Vec3 visualRest_;    // the visual's authored local position
  bool stepped_ = false;
  double distance_ = 0;        // the figure's z, summed in double precision while it runs
  bool distanceKnown_ = false;
};

// The drawn position of a node: a moving figure's interpolated one, else its world position.
Vec3 DrawnPositionOf(const Transform& node);

}  // namespace glyph

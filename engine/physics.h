// physics.h: kinematic bodies and trigger contacts. Bounds are axis-aligned boxes or spheres in
// world space (rotation is ignored; scale applies). Every fixed step, each collider whose object
// carries a Rigidbody is swept from where it was at the previous step to where it is now, so a
// fast mover cannot pass through a thin trigger between two steps. OnTriggerEnter(other) goes to
// both objects once when a contact begins, OnTriggerExit once when it ends. A pair makes contact
// when at least one of its two colliders is a trigger.
//
// The step meets only what can touch: colliders without a body lie sorted along z, and each mover
// is tested against those within its sweep's reach along z (they are measured anew as they come
// into reach). A collider without a body is meant to stay where it is; one moved by hand is seen at
// its new place once a mover comes near its old place along z, or at once after Teleport or being
// enabled again. Contacts begin and end in creation order of the pairs (the mover first).
#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/live_list.h"
#include "engine/math.h"

namespace glyph {

class World;

class Collider : public Component {
 public:
  bool isTrigger = true;
  Vec3 center;  // local offset

  Vec3 WorldCenter() const;
  virtual Vec3 WorldHalfExtents() const = 0;  // of the axis-aligned bounds
  virtual float WorldRadius() const { return -1; }  // spheres only
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  void Measure();  // the bounds below, now
  int32_t slot_ = -1;  // place in the physics' list while enabled
  Vec3 previous_;      // a mover's centre at the last step
  Vec3 boundsCenter_, boundsHalf_;
  float boundsRadius_ = -1;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  Vec3 WorldHalfExtents() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  Vec3 WorldHalfExtents() const override;
  float WorldRadius() const override;
};

// Marks its object as a mover: its colliders are swept each fixed step. Always kinematic: scripts
// move the transform; nothing is pushed.
class Rigidbody : public Component {
 public:
  bool isKinematic = true;
  void Awake() override;
  void OnDestroy() override;
};

class Physics {
 public:
  explicit Physics(World& world) : world_(world) {}
  void Add(Collider* c);
  void Remove(Collider* c);
  // After a jump (a reset to a checkpoint), the next sweep starts here, not along the jump.
  void Teleport(Collider* c);
  // One fixed step's trigger checks.
  void Step();
  size_t contactCount() const { return contacts_.size(); }

  // Whether the segment a->b of a box with half extents `half` meets the box (c, h).
  static bool SweptBoxHitsBox(Vec3 a, Vec3 b, Vec3 half, Vec3 c, Vec3 h);
  static bool SegmentNearPoint(Vec3 a, Vec3 b, Vec3 p, float distance);

  // The objects that carry a live Rigidbody (kept by the bodies themselves, so a step need not
  // look through every collider's components).
  void AddBody(const GameObject* owner) {
    if (++bodies_[owner] == 1) sorted_ = false;
  }
  void RemoveBody(const GameObject* owner);
  bool HasBody(const GameObject* owner) const { return bodies_.count(owner) > 0; }

 private:
  void Sort();  // the colliders without a body, by centre z
  World& world_;
  LiveList<Collider> colliders_;      // by Collider::slot_
  std::vector<Collider*> movers_, still_;
  bool sorted_ = false;                // movers_ and still_ match colliders_ and the bodies
  float stillReachZ_ = 0;              // the largest half extent along z of a collider in still_
  std::vector<std::pair<Collider*, Collider*>> contacts_;  // sorted by creation order
  std::unordered_map<const GameObject*, int> bodies_;
};

}  // namespace glyph

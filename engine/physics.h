// physics.h: kinematic bodies and trigger contacts. Bounds are axis-aligned boxes or spheres in
// world space (rotation is ignored; scale applies). Every fixed step, each collider whose object
// carries a Rigidbody is swept from where it was at the previous step to where it is now, so a
// fast mover cannot pass through a thin trigger between two steps. OnTriggerEnter(other) goes to
// both objects once when a contact begins, OnTriggerExit once when it ends. A pair makes contact
// when at least one of its two colliders is a trigger.
#pragma once
#include <cstdint>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/component.h"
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
  void AddBody(const GameObject* owner) { ++bodies_[owner]; }
  void RemoveBody(const GameObject* owner);
  bool HasBody(const GameObject* owner) const { return bodies_.count(owner) > 0; }

 private:
  World& world_;
  std::vector<Collider*> colliders_;
  std::unordered_map<Collider*, Vec3> previous_;  // mover centres at the last step
  std::set<std::pair<Collider*, Collider*>> contacts_;
  std::unordered_map<const GameObject*, int> bodies_;
};

}  // namespace glyph

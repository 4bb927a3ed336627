// transform.h: position, rotation and scale of a scene object, local to its parent, and the tree.
#pragma once
#include <string_view>
#include <vector>

#include "engine/block_pool.h"
#include "engine/math.h"

namespace glyph {

class GameObject;

class Transform {
 public:
  // In the engine's blocks, next to the objects they list.
  using ChildList = std::vector<Transform*, block_pool::Allocator<Transform*>>;

  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  Vec3 localPosition;
  Quat localRotation;
  Vec3 localScale{1, 1, 1};

  // World space, through the parents.
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 lossyScale() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  void Translate(Vec3 delta) { SetPosition(position() + delta); }

  Transform* parent() const { return parent_; }
  // Re-parents; keeps the world position unless told otherwise. Refuses to make a cycle.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const ChildList& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'; nullptr when absent.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;  // other is this or an ancestor

 private:
  friend class World;
  GameObject* owner_;
  Transform* parent_ = nullptr;
  ChildList children_;
};

}  // namespace glyph

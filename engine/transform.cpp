// transform.cpp: world/local conversions and the parent/child tree.
#include "engine/transform.h"

#include <algorithm>

#include "engine/game_object.h"

namespace glyph {

// World values are worked out on demand by climbing the parent chain; only local ones are stored,
// so moving a parent moves its children with no update step. Setters convert a world value into
// the parent's space. Each link is held on both sides, parent pointer and child list, and
// SetParent changes them together.
Vec3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vec3 world) {
  localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quat world) {
  localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale) : localScale;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then rotate, then move: (1,0,0) at scale 2 and position (3,0,0), unrotated, gives
  // (5,0,0).
  Vec3 p = localRotation.Rotate(Vec3::Scale(local, localScale)) + localPosition;
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // Undoes TransformPoint in reverse, outermost ancestor first: (5,0,0) becomes (5-3)/2 = 1 on x.
  Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
  p = localRotation.Inverse().Rotate(p - localPosition);
  // An axis scaled to zero has no inverse and yields 0.
  auto safe = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {safe(p.x, localScale.x), safe(p.y, localScale.y), safe(p.z, localScale.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) return;  // would make a cycle
  // Read before the links change, since both climb through the old parent. Scale is not
  // compensated: localScale stays as it was.
  Vec3 world = position();
  Quat worldRot = rotation();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(world);
    SetRotation(worldRot);
  }
  owner_->OnParentChanged();
}

Transform* Transform::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (Transform* child : children_) {
    if (child->owner_->name == head) {
      if (slash == std::string_view::npos) return child;
      // A failed branch does not end the search: a later sibling of the same name may hold the
      // rest of the path.
      if (Transform* deeper = child->Find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  // Starts at the object itself, so SetParent also refuses an object as its own parent.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == other) return true;
  }
  return false;
}

}  // namespace glyph

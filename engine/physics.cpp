// physics.cpp: swept trigger checks for kinematic movers.
#include "engine/physics.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/game_object.h"
#include "engine/world.h"

namespace glyph {

Vec3 Collider::WorldCenter() const { return transform().TransformPoint(center); }

void Collider::OnEnable() { world().physics().Add(this); }
void Collider::OnDisable() { world().physics().Remove(this); }

Vec3 BoxCollider::WorldHalfExtents() const {
  Vec3 s = transform().lossyScale();
  return {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2, std::fabs(size.z * s.z) / 2};
}

float SphereCollider::WorldRadius() const {
  Vec3 s = transform().lossyScale();
  return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Vec3 SphereCollider::WorldHalfExtents() const {
  float r = WorldRadius();
  return {r, r, r};
}

void Rigidbody::Awake() { world().physics().AddBody(gameObject()); }
void Rigidbody::OnDestroy() { world().physics().RemoveBody(gameObject()); }

void Physics::RemoveBody(const GameObject* owner) {
  auto it = bodies_.find(owner);
  if (it != bodies_.end() && --it->second <= 0) {
    bodies_.erase(it);
    sorted_ = false;
  }
}

void Collider::Measure() {
  boundsCenter_ = WorldCenter();
  boundsHalf_ = WorldHalfExtents();
  boundsRadius_ = WorldRadius();
}

void Physics::Add(Collider* c) {
  if (c->slot_ < 0) {
    colliders_.Join(c, &Collider::slot_);
    sorted_ = false;
  }
  c->Measure();
  c->previous_ = c->boundsCenter_;  // the first sweep starts where it was enabled
}

void Physics::Teleport(Collider* c) {
  if (c->slot_ < 0) return;
  c->Measure();
  c->previous_ = c->boundsCenter_;
  sorted_ = false;
}

void Physics::Remove(Collider* c) {
  if (c->slot_ >= 0) {
    colliders_.Leave(c, &Collider::slot_);
    sorted_ = false;
  }
  // A contact with a collider that goes away ends silently (no exit call to a disabled object).
  contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                 [c](const auto& p) { return p.first == c || p.second == c; }),
                  contacts_.end());
}

void Physics::Sort() {
  movers_.clear();
  still_.clear();
  // What lies still is sorted by its z read once into a list of its own: a long level's
  // colliders are far from the caches, and a sort that read them at every comparison waited for
  // memory at each.
  std::vector<std::pair<float, Collider*>> still;
  still.reserve(colliders_.items().size());
  stillReachZ_ = 0;
  for (Collider* c : colliders_.items()) {
    if (HasBody(c->gameObject())) {
      movers_.push_back(c);
    } else {
      still.emplace_back(c->boundsCenter_.z, c);
      stillReachZ_ = std::max(stillReachZ_, c->boundsHalf_.z);
    }
  }
  auto byCreation = [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); };
  std::sort(movers_.begin(), movers_.end(), byCreation);
  std::stable_sort(still.begin(), still.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  still_.reserve(still.size());
  for (const auto& [z, c] : still) still_.push_back(c);
  sorted_ = true;
}

bool Physics::SweptBoxHitsBox(Vec3 a, Vec3 b, Vec3 half, Vec3 c, Vec3 h) {
  // Ray a->b against the box (c, h + half): slab test over t in [0, 1].
  float tmin = 0, tmax = 1;
  const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
  const float cc[3] = {c.x, c.y, c.z}, ext[3] = {h.x + half.x, h.y + half.y, h.z + half.z};
  for (int i = 0; i < 3; ++i) {
    float d = pb[i] - pa[i];
    float lo = cc[i] - ext[i], hi = cc[i] + ext[i];
    if (std::fabs(d) < 1e-9f) {
      if (pa[i] < lo || pa[i] > hi) return false;
      continue;
    }
    float t1 = (lo - pa[i]) / d, t2 = (hi - pa[i]) / d;
    if (t1 > t2) std::swap(t1, t2);
    tmin = std::max(tmin, t1);
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  return true;
}

bool Physics::SegmentNearPoint(Vec3 a, Vec3 b, Vec3 p, float distance) {
  Vec3 ab = b - a;
  float len2 = Vec3::Dot(ab, ab);
  float t = len2 > 0 ? std::clamp(Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return Vec3::Distance(a + ab * t, p) <= distance;
}

void Physics::Step() {
  if (!sorted_) Sort();
  // Movers are measured every step; what lies still is measured as a mover comes within reach.
  for (Collider* m : movers_) m->Measure();
  auto byCreation = [](const std::pair<Collider*, Collider*>& a, const std::pair<Collider*, Collider*>& b) {
    if (a.first->creationOrder() != b.first->creationOrder()) return a.first->creationOrder() < b.first->creationOrder();
    return a.second->creationOrder() < b.second->creationOrder();
  };
  std::vector<std::pair<Collider*, Collider*>> now;
  bool moved = false;  // something still was found away from where it was sorted
  auto test = [&now](Collider* m, Vec3 from, Collider* o) {
    if (o == m || o->gameObject() == m->gameObject()) return;
    if (!m->isTrigger && !o->isTrigger) return;
    const bool touches = m->boundsRadius_ >= 0 && o->boundsRadius_ >= 0
                             ? SegmentNearPoint(from, m->boundsCenter_, o->boundsCenter_, m->boundsRadius_ + o->boundsRadius_)
                             : SweptBoxHitsBox(from, m->boundsCenter_, m->boundsHalf_, o->boundsCenter_, o->boundsHalf_);
    if (touches) now.emplace_back(m, o);
  };
  constexpr float kSlack = 4;  // how far along z something still may have been moved and still be found
  for (Collider* m : movers_) {
    const Vec3 from = m->previous_;
    const float reach = m->boundsHalf_.z + stillReachZ_ + kSlack;
    const float lo = std::min(from.z, m->boundsCenter_.z) - reach, hi = std::max(from.z, m->boundsCenter_.z) + reach;
    auto first = std::lower_bound(still_.begin(), still_.end(), lo,
                                  [](const Collider* c, float z) { return c->boundsCenter_.z < z; });
    for (auto it = first; it != still_.end() && (*it)->boundsCenter_.z <= hi; ++it) {
      Collider* o = *it;
      const float sortedAt = o->boundsCenter_.z;
      o->Measure();
      if (o->boundsCenter_.z != sortedAt) moved = true;
      test(m, from, o);
    }
    // A pair of two movers is checked once, from the one made first.
    for (Collider* o : movers_) {
      if (o->creationOrder() > m->creationOrder()) test(m, from, o);
    }
  }
  for (Collider* m : movers_) m->previous_ = m->boundsCenter_;
  if (moved) sorted_ = false;
  std::sort(now.begin(), now.end(), byCreation);
  now.erase(std::unique(now.begin(), now.end()), now.end());

  std::vector<std::pair<Collider*, Collider*>> began, ended;
  std::set_difference(now.begin(), now.end(), contacts_.begin(), contacts_.end(), std::back_inserter(began), byCreation);
  std::set_difference(contacts_.begin(), contacts_.end(), now.begin(), now.end(), std::back_inserter(ended), byCreation);
  contacts_ = std::move(now);

  auto deliver = [](Collider* to, Collider* other, bool enter) {
    // The collider may have been removed by an earlier callback of this step.
    if (to->slot_ < 0 || other->slot_ < 0) return;
    GameObject* obj = to->gameObject();
    size_t count = obj->components().size();
    for (size_t i = 0; i < count && i < obj->components().size(); ++i) {
      Component* c = obj->components()[i].get();
      if (!c->isActiveAndEnabled() || c->destroyed()) continue;
      if (enter) c->OnTriggerEnter(*other);
      else c->OnTriggerExit(*other);
    }
  };
  for (auto& [m, o] : began) {
    deliver(m, o, true);
    deliver(o, m, true);
  }
  for (auto& [m, o] : ended) {
    deliver(m, o, false);
    deliver(o, m, false);
  }
}

}  // namespace glyph

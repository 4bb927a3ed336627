// physics.cpp: swept trigger checks for kinematic movers.
#include "engine/physics.h"

#include <algorithm>
#include <cmath>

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
  if (it != bodies_.end() && --it->second <= 0) bodies_.erase(it);
}

void Physics::Add(Collider* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) == colliders_.end()) colliders_.push_back(c);
  previous_[c] = c->WorldCenter();  // the first sweep starts where it was enabled
}

void Physics::Teleport(Collider* c) {
  if (previous_.count(c)) previous_[c] = c->WorldCenter();
}

void Physics::Remove(Collider* c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  previous_.erase(c);
  // A contact with a collider that goes away ends silently (no exit call to a disabled object).
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->first == c || it->second == c) it = contacts_.erase(it);
    else ++it;
  }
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
  // Each collider's bounds and whether it moves, once per step: the pair checks below read them
  // many times, and nothing moves while they run.
  struct Bounds {
    Collider* collider;
    GameObject* object;
    Vec3 center, half;
    float radius;
    bool mover;
  };
  std::vector<Bounds> all;
  all.reserve(colliders_.size());
  for (Collider* c : colliders_) {
    all.push_back({c, c->gameObject(), c->WorldCenter(), c->WorldHalfExtents(), c->WorldRadius(),
                   HasBody(c->gameObject())});
  }
  std::set<std::pair<Collider*, Collider*>> now;
  for (const Bounds& m : all) {
    if (!m.mover) continue;
    auto prev = previous_.find(m.collider);
    Vec3 from = prev != previous_.end() ? prev->second : m.center;
    for (const Bounds& o : all) {
      if (o.collider == m.collider || o.object == m.object) continue;
      if (!m.collider->isTrigger && !o.collider->isTrigger) continue;
      // A pair of two movers is checked once.
      if (o.mover && o.collider < m.collider) continue;
      const bool touches = m.radius >= 0 && o.radius >= 0
                               ? SegmentNearPoint(from, m.center, o.center, m.radius + o.radius)
                               : SweptBoxHitsBox(from, m.center, m.half, o.center, o.half);
      if (touches) now.insert({m.collider, o.collider});
    }
  }
  for (const Bounds& m : all) {
    if (m.mover) previous_[m.collider] = m.center;
  }

  std::vector<std::pair<Collider*, Collider*>> began, ended;
  for (auto& p : now) {
    if (!contacts_.count(p)) began.push_back(p);
  }
  for (auto& p : contacts_) {
    if (!now.count(p)) ended.push_back(p);
  }
  contacts_ = std::move(now);

  auto deliver = [this](Collider* to, Collider* other, bool enter) {
    // The collider may have been removed by an earlier callback of this step.
    if (std::find(colliders_.begin(), colliders_.end(), to) == colliders_.end()) return;
    if (std::find(colliders_.begin(), colliders_.end(), other) == colliders_.end()) return;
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

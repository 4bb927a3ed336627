// particles.cpp: bursts, simulation and drawing of particles.
#include "engine/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"

namespace glyph {

// Emits bursts of particles, moves and ages them, and draws them with a colour that depends on
// their age. Enabling only sets a flag; the next Update turns it into a Play, which appends to the
// list, and Simulate advances that same list in the same frame. Draw only reads it.
void ParticleSystem::OnEnable() {
  // Deferred to the frame, so settings made right after AddComponent (or by a pool) count.
  pendingPlay_ = playOnAwake;
}

void ParticleSystem::Play() {
  pendingPlay_ = false;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  Vec3 origin = transform().position();
  float scale = std::fabs(transform().lossyScale().x);
  Vec3 axis = direction.Length() > 1e-6f ? direction / direction.Length() : Vec3{0, 1, 0};
  // Two unit vectors across the axis.
  Vec3 side = std::fabs(axis.y) < 0.9f ? Quat::Cross(axis, {0, 1, 0}) : Quat::Cross(axis, {1, 0, 0});
  // The reference vector changes when the axis is nearly vertical, because a cross product of
  // parallel vectors is zero and could not be normalized here.
  side = side / side.Length();
  Vec3 other = Quat::Cross(axis, side);
  // The cosine bounds the cap: a cone angle of 90 gives 0, so cz runs over 0..1, half the sphere;
  // 180 gives -1 and the whole sphere.
  float cosMax = std::cos(std::clamp(coneAngle, 0.0f, 180.0f) * 3.14159265f / 180.0f);
  for (int i = 0; i < std::max(0, burstCount); ++i) {
    // Uniform over the cone's cap.
    float cz = 1 - unit(rng_) * (1 - cosMax);
    float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
    float phi = unit(rng_) * 6.2831853f;
    Vec3 dir = axis * cz + side * (sz * std::cos(phi)) + other * (sz * std::sin(phi));
    // The random term runs from -1 to 1, so speed 3 with variation 0.5 gives 1.5 to 4.5 before
    // scaling.
    float speed = startSpeed * (1 + speedVariation * (unit(rng_) * 2 - 1)) * scale;
    particles_.push_back({origin, dir * speed, 0, startLifetime, startSize * scale});
  }
}

void ParticleSystem::Stop() { particles_.clear(); }

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  Vec3 g{0, -9.81f * gravityModifier, 0};
  for (auto& p : particles_) {
    p.age += dt;
    // Velocity changes before position, so this step's gravity already counts in this step's
    // movement.
    p.velocity += g * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

void ParticleSystem::Update() {
  if (pendingPlay_) Play();
  Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void ParticleSystem::Draw(RenderContext& ctx) {
  // Far particles first.
  std::vector<std::pair<float, const Particle*>> order;
  order.reserve(particles_.size());
  for (const auto& p : particles_) order.push_back({ctx.view().ToCamera(p.position).z, &p});
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& [z, p] : order) {
    // A zero lifetime would divide by zero, so it goes straight to the end colour.
    float t = p->lifetime > 0 ? Clamp01(p->age / p->lifetime) : 1;
    Color c = Color::Lerp(startColor, endColor, t) * color;
    ctx.Billboard(sprite, p->position, {p->size, p->size}, c);
  }
}

}  // namespace glyph

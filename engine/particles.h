// particles.h: a burst of small quads. Play() emits burstCount particles from the object's
// position in random directions; Update moves them (speed, gravity) and ages them; each is drawn
// as a camera-facing square whose colour runs from startColor to endColor over its life. Sizes and
// speeds follow the object's scale, so an effect shown at scale 2 is twice as big.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/render.h"

namespace glyph {

class ParticleSystem : public Renderer {
 public:
  int burstCount = 20;
  Color startColor = Color::White();
  Color endColor{1, 1, 1, 0};
  float startSpeed = 3;        // world units per second
  float speedVariation = 0.5f; // fraction of the speed drawn at random either way
  float startLifetime = 0.6f;  // seconds
  float startSize = 0.15f;     // world units
  float gravityModifier = 0;   // multiples of 9.81 downwards
  Vec3 direction{0, 1, 0};     // the cone's axis
  float coneAngle = 180;       // degrees around the axis; 180 = every direction
  bool playOnAwake = true;     // plays at the first frame after the object becomes active
  bool useUnscaledTime = false;
  std::string sprite;          // "" = plain squares

  void Play();  // a new burst (earlier particles keep flying)
  void Stop();  // no more particles: every one is cleared
  void Clear() { particles_.clear(); }
  bool isPlaying() const { return !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  void Simulate(float seconds);
  void Seed(uint64_t seed) { rng_.seed(seed); }

  void OnEnable() override;
  void Update() override;
  void Draw(RenderContext& context) override;

 private:
  struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1, size = 1;
  };
  std::vector<Particle> particles_;
  bool pendingPlay_ = false;
  std::mt19937 rng_{0x9a27u};  // its own source: effects never shift the game's random sequence
};

}  // namespace glyph

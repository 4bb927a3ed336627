// player_controller.h: the figure's shape and everything that happens when the figure touches an
// obstacle, a coin or the goal: the outcome goes to the game controller, the effects show here.
// Names are the game's own, kept letter for letter: `Invulnerabililty` is the invulnerability
// routine, `StopCorrutines` stops the routines, `StopTranformationAnimation` the shape-change pop.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "game/core/vocabulary.h"

namespace glyph {

class Animator;
class ContactMark;
class ObjectPooler;
class PlayerMovement;
class SpriteRenderer;
class Transform;

class PlayerController : public Component {
 public:
  SHAPE CurrentShape = SHAPE::VERTICAL_LINE;    // authored: the starting shape
  std::vector<TRANSFORMATION> Transformations;  // the image of each shape
  SpriteRenderer* myRenderer = nullptr;
  ObjectPooler* particles_pooler = nullptr;     // tags "correct" and "coin"
  Template correctParticle;                     // shown as a new copy while invulnerable
  Template coinParticle;
  Transform* particleSpawn = nullptr;           // where every effect shows
  PlayerMovement* movement_controller = nullptr;
  Animator* myAnimator = nullptr;               // flags "Change" and "Invulnerable", a playback speed
  ContactMark* mark = nullptr;                  // the tick or cross over the figure at a gate
  bool god_mode = false;                        // a wrong shape counts as the right one
  bool invulnerable = false;
  float invulnerability_time = 3;               // the window after a revive, seconds

  // What the figure met in this run, for the run's report.
  struct ContactCounts {
    int passed = 0;  // obstacles passed in the right shape (or in god mode)
    int hit = 0;     // obstacles met in a wrong shape that cost a life
    int coins = 0;   // coins collected
    int swept = 0;   // obstacles and coins swept away while invulnerable
  } contacts;

  void ChangeShape(SHAPE _shape);
  void SwitchAppearance();
  void StopTranformationAnimation();
  bool CompareShape(SHAPE _shape) const { return _shape == CurrentShape; }
  void SpawnParticle(const std::string& particl_tag, Vec3 scale);
  void BecomeInvulnerable();
  // Invulnerable for `time` seconds of game time; the animation plays ever faster meanwhile.
  Routine Invulnerabililty(float time);
  void ActivateInvulnerableAnimation();
  void StopCorrutines();
  void ShowMark(bool pass);
  // The figure stops and the run's clear begins (the goal, or the end of a practised stretch).
  void ReachGoal();

  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void MeetObstacle(GameObject& obstacle);
  void Pass(GameObject& obstacle);
  Vec3 SpawnPosition() const;
  // A pooled effect at a point of the world (the passed gate's shape, for its burst).
  void SpawnEffectAt(const std::string& tag, Vec3 scale, Vec3 position);

  Subscription<SHAPE> onShapeChanged_;
  Subscription<> onRevive_;
  Subscription<> onReviveBegin_;
  Subscription<> onGameLost_;
};

}  // namespace glyph

// player_controller.cpp: shape changes, contacts and their outcomes, invulnerability.
#include "game/player/player_controller.h"

#include <charconv>

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/time.h"
#include "game/audio/sfx_player.h"
#include "game/level/enemy_tag.h"
#include "game/level/object_pooler.h"
#include "game/player/drawing_controller.h"
#include "game/player/player_movement.h"
#include "game/progress/haptics.h"
#include "game/run/game_controller.h"

namespace glyph {
namespace {
constexpr Vec3 kWellDonePosition{0.5f, 0.65f, 0};

// A float the way the log has always written it: the shortest text that reads back the same.
std::string FloatText(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}
}  // namespace

void PlayerController::Start() {
  if (!myAnimator) myAnimator = GetComponent<Animator>();
  onShapeChanged_ = Subscription<SHAPE>(DrawingController::OnShapeChanged, [this](SHAPE s) { ChangeShape(s); });
  onRevive_ = Subscription<>(GameController::OnRevive, [this] { BecomeInvulnerable(); });
  onGameLost_ = Subscription<>(GameController::OnGameLost, [this] { StopCorrutines(); });
  onReviveBegin_ = Subscription<>(GameController::OnReviveBegin, [this] { ActivateInvulnerableAnimation(); });
  ChangeShape(CurrentShape);
}

void PlayerController::OnDestroy() {
  onShapeChanged_.Reset();
  onRevive_.Reset();
  onReviveBegin_.Reset();
  onGameLost_.Reset();
}

void PlayerController::ChangeShape(SHAPE _shape) {
  if (myAnimator) myAnimator->SetBool("Change", true);
  CurrentShape = _shape;
  SwitchAppearance();
}

void PlayerController::SwitchAppearance() {
  for (const TRANSFORMATION& entry : Transformations) {
    if (entry.Shape == CurrentShape) {
      if (myRenderer) myRenderer->sprite = entry.Sprite;
      return;
    }
  }
}

void PlayerController::StopTranformationAnimation() {
  if (myAnimator) myAnimator->SetBool("Change", false);
}

Vec3 PlayerController::SpawnPosition() const {
  return particleSpawn ? particleSpawn->position() : transform().position();
}

void PlayerController::SpawnParticle(const std::string& particl_tag, Vec3 scale) {
  GameObject* effect = particles_pooler ? particles_pooler->GetPooledObject(particl_tag) : nullptr;
  if (!effect) return;
  effect->transform().SetPosition(SpawnPosition());
  effect->transform().localScale = scale;
  effect->SetActive(true);
}

void PlayerController::BecomeInvulnerable() { StartCoroutine(Invulnerabililty(invulnerability_time)); }

Routine PlayerController::Invulnerabililty(float time) {
  invulnerable = true;
  float t = 0;
  while (t < time) {
    t += Time::deltaTime();
    const float speed = t / time + 1;
    Log::Info("Animation speed is " + FloatText(speed));
    if (myAnimator) myAnimator->speed = speed;
    co_await NextFrame();
  }
  invulnerable = false;
  if (myAnimator) {
    myAnimator->speed = 1;
    myAnimator->SetBool("Invulnerable", invulnerable);
  }
}

void PlayerController::ActivateInvulnerableAnimation() {
  if (myAnimator) myAnimator->SetBool("Invulnerable", true);
}

void PlayerController::StopCorrutines() {
  StopAllCoroutines();
  if (myAnimator) myAnimator->SetBool("Invulnerable", false);
}

void PlayerController::OnTriggerEnter(Collider& other) {
  GameObject* object = other.gameObject();
  if (!object || object->destroyed()) return;
  if (object->CompareTag(kTagObstacle)) MeetObstacle(*object);
  else if (object->CompareTag(kTagGoal)) ReachGoal();
}

void PlayerController::Pass(GameObject& obstacle) {
  SpawnParticle("correct", {2, 2, 2});
  world().Destroy(&obstacle);
}

void PlayerController::MeetObstacle(GameObject& obstacle) {
  auto* enemy = obstacle.GetComponent<EnemyTag>();
  if (!enemy) {
    Log::Error("Obstacle " + obstacle.name + " carries no EnemyTag");
    return;
  }
  const SHAPE shape = enemy->Shape;
  const bool tutorialObstacle = Tutorial && Tutorial->IsTutorialObstacle(obstacle);
  GameController* run = GameController::Instance;

  if (invulnerable) {
    // While invulnerable everything met is swept away with an effect and changes nothing.
    const Template& effect = IsCoin(shape) ? coinParticle : correctParticle;
    world().Destroy(&obstacle);
    if (effect) world().Instantiate(effect, nullptr, IsCoin(shape) ? "coin effect" : "correct effect", SpawnPosition(), true);
    return;
  }
  if (IsCoin(shape)) {
    if (run) run->AddCurrencyInLevel(1);
    world().Destroy(&obstacle);
    SpawnParticle("coin", {3, 3, 3});
    SoundEffectPlayer::Play(SoundEffect::Coin);
    return;
  }
  if (CompareShape(shape)) {
    Pass(obstacle);
    if (tutorialObstacle) {
      if (run) run->ShowMessage("Well Done!", kWellDonePosition);
    } else if (run) {
      run->IncreaseScore(1);
      run->IncreaseCombo();
    }
    return;
  }
  if (god_mode) {
    Pass(obstacle);
    if (run) {
      run->IncreaseScore(1);
      run->IncreaseCombo();
    }
    return;
  }
  if (tutorialObstacle) {
    // The tutorial puts the figure back before the obstacle, which stays; no life is lost.
    Tutorial->TutorialObstacleFailed(obstacle);
    Haptics::Pulse(HapticPulse::Warning);
    return;
  }
  StartCoroutine(Invulnerabililty(2));
  ActivateInvulnerableAnimation();
  if (run) {
    run->ReduceLives(1);
    run->BreakCombo();
  }
  world().Destroy(&obstacle);
  Haptics::Pulse(HapticPulse::Warning);
  SoundEffectPlayer::Play(SoundEffect::Hit);
}

void PlayerController::ReachGoal() {
  if (movement_controller) movement_controller->canMove = false;
  // The game controller holds back the clear of a run whose lives are gone until a revive.
  if (GameController::Instance) GameController::Instance->ClearGame(2);
}

}  // namespace glyph

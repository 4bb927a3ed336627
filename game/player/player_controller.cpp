// player_controller.cpp: shape changes, contacts and their outcomes, invulnerability.
#include "game/player/player_controller.h"

#include <charconv>
#include <cmath>

#include "engine/portable.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/time.h"
#include "game/shell/audio_manager.h"
#include "engine/particles.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/message_timers.h"
#include "game/obstacles/enemy_tag.h"
#include "game/obstacles/gates_ahead.h"
#include "game/obstacles/tutorial_obstacle.h"
#include "game/pictures/shape_sprites.h"
#include "game/core/object_pooler.h"
#include "game/player/contact_mark.h"
#include "game/player/drawing_controller.h"
#include "game/player/player_movement.h"
#include "game/progress/haptics.h"
#include "game/core/run_events.h"
#include "game/core/run_state.h"

namespace glyph {
namespace {
constexpr Vec3 kWellDonePosition{0.5f, 0.65f, 0};

// A float the way the log has always written it: the shortest text that reads back the same.
std::string FloatText(float value) {
  // The longest shortest-form float fits well within 32 characters. No terminator is written, so
  // the string is built from the range up to `end`: 1.5f gives "1.5".
  char buffer[32];
  auto [end, ec] = glyph::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}
}  // namespace

// Hooks the figure to the drawing panel and to the run's events, then applies the starting shape
// through the same path a drawn one takes, so the sprite agrees with CurrentShape from the outset.
void PlayerController::Start() {
  if (!myAnimator) myAnimator = GetComponent<Animator>();
  onShapeChanged_ = Subscription<SHAPE>(DrawingController::OnShapeChanged, [this](SHAPE s) { ChangeShape(s); });
  onRevive_ = Subscription<>(RunEvents::OnRevive, [this] { BecomeInvulnerable(); });
  onGameLost_ = Subscription<>(RunEvents::OnGameLost, [this] { StopCorrutines(); });
  onReviveBegin_ = Subscription<>(RunEvents::OnReviveBegin, [this] { ActivateInvulnerableAnimation(); });
  ChangeShape(CurrentShape);
}

// The handlers capture `this`, and OnShapeChanged is static and outlives the component. Each
// subscription added in Start must be dropped here, or a later raise would reach a destroyed
// object.
void PlayerController::OnDestroy() {
  onShapeChanged_.Reset();
  onRevive_.Reset();
  onReviveBegin_.Reset();
  onGameLost_.Reset();
}

void PlayerController::ChangeShape(SHAPE _shape) {
  // Set even when the new shape equals the old one; it stays true until StopTranformationAnimation
  // clears it.
  if (myAnimator) myAnimator->SetBool("Change", true);
  CurrentShape = _shape;
  SwitchAppearance();
}

// The first entry for CurrentShape wins. Without an entry the previous sprite stays, although
// CurrentShape has already changed.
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
  SpawnEffectAt(particl_tag, scale, SpawnPosition());
}

// Without a pooler or a pooled object the effect is skipped silently, so callers need no check.
// Place and scale are written on every use because a pooled object keeps those of its last one,
// and before activation so that it never appears at the old spot.
void PlayerController::SpawnEffectAt(const std::string& tag, Vec3 scale, Vec3 position) {
  GameObject* effect = particles_pooler ? particles_pooler->GetPooledObject(tag) : nullptr;
  if (!effect) return;
  effect->transform().SetPosition(position);
  effect->transform().localScale = scale;
  effect->SetActive(true);
}

void PlayerController::BecomeInvulnerable() { StartCoroutine(Invulnerabililty(invulnerability_time)); }

// Counts game time frame by frame while raising the animator's speed from about 1 to about 2: with
// `time` 2, one second in, the speed is 1 / 2 + 1 = 1.5. A `time` of 0 skips the loop, and with it
// the division. The "Invulnerable" bool is only cleared here; ActivateInvulnerableAnimation sets
// it.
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
  // A routine stopped midway never reaches its own closing SetBool, so the animation is ended
  // here.
  if (myAnimator) myAnimator->SetBool("Invulnerable", false);
}

void PlayerController::OnTriggerEnter(Collider& other) {
  GameObject* object = other.gameObject();
  // An object destroyed by an earlier contact must not be counted again.
  if (!object || object->destroyed()) return;
  if (object->CompareTag(kTagObstacle)) MeetObstacle(*object);
  else if (object->CompareTag(kTagGoal)) ReachGoal();
}

void PlayerController::ShowMark(bool pass) {
  if (mark) mark->Show(pass);
}

void PlayerController::Pass(GameObject& obstacle) {
  ShowMark(true);
  // The burst and its flash come out of the gate's shape, where the player was looking.
  SpriteRenderer* shape = GateShapeRenderer(obstacle);
  // Read before the Destroy below; a gate without a shape renderer falls back to the figure's own
  // spawn point.
  const Vec3 at = shape ? shape->transform().position() : SpawnPosition();
  SpawnEffectAt("correct", {2, 2, 2}, at);
  SpawnEffectAt("flash", {1, 1, 1}, at);
  AudioManager::Play("pass");
  world().Destroy(&obstacle);
}

// Settles one contact by the first case that applies: invulnerable, coin, matching shape, god
// mode, tutorial miss, hit. The order matters: a coin is collected before shapes are compared, so
// it can't cost a life. RunState may be absent, in which case effects and contact counts still
// happen but no score does.
void PlayerController::MeetObstacle(GameObject& obstacle) {
  auto* enemy = obstacle.GetComponent<EnemyTag>();
  if (!enemy) {
    Log::Error("Obstacle " + obstacle.name + " carries no EnemyTag");
    return;
  }
  const SHAPE shape = enemy->Shape;
  TutorialObstacle* tutorial = obstacle.GetComponent<TutorialObstacle>();
  const bool tutorialObstacle = tutorial != nullptr;
  RunState* run = RunState::Instance;

  if (invulnerable) {
    // While invulnerable everything met is swept away with an effect and changes nothing.
    const Template& effect = IsCoin(shape) ? coinParticle : correctParticle;
    // A swept coin adds no currency and a swept gate no score; only this counter records them.
    ++contacts.swept;
    world().Destroy(&obstacle);
    if (effect) world().Instantiate(effect, nullptr, IsCoin(shape) ? "coin effect" : "correct effect", SpawnPosition(), true);
    return;
  }
  if (IsCoin(shape)) {
    ++contacts.coins;
    if (run) run->AddCurrencyInLevel(1);
    world().Destroy(&obstacle);
    SpawnParticle("coin", {3, 3, 3});
    AudioManager::Play("coin");
    return;
  }
  if (CompareShape(shape)) {
    Pass(obstacle);
    // A tutorial gate passed by its shape earns a message instead of score, combo or a count in
    // `contacts.passed`.
    if (tutorialObstacle) {
      if (run) run->ShowMessage("Well Done!", kWellDonePosition);
    } else {
      ++contacts.passed;
      if (run) {
        run->IncreaseScore(1);
        run->IncreaseCombo();
      }
    }
    return;
  }
  // God mode turns a mismatch into a full pass, with score and combo.
  if (god_mode) {
    ++contacts.passed;
    Pass(obstacle);
    if (run) {
      run->IncreaseScore(1);
      run->IncreaseCombo();
    }
    return;
  }
  if (tutorialObstacle) {
    // The tutorial puts the figure back before the obstacle, which stays; no life is lost.
    ShowMark(false);
    TutorialObstacle::OnMissed.Raise(*tutorial);
    Haptics::Pulse(HapticPulse::Warning);
    return;
  }
  ++contacts.hit;
  ShowMark(false);
  // Contacts during these 2 seconds of game time take the sweeping branch above, so gates met
  // right after a hit take no further life.
  StartCoroutine(Invulnerabililty(2));
  ActivateInvulnerableAnimation();
  if (run) {
    run->ReduceLives(1);
    run->BreakCombo();
  }
  world().Destroy(&obstacle);
  Haptics::Pulse(HapticPulse::Warning);
  AudioManager::Play("hit");
}

void PlayerController::ReachGoal() {
  // Movement stops at the goal whether or not a RunState exists to clear.
  if (movement_controller) movement_controller->canMove = false;
  // The game controller holds back the clear of a run whose lives are gone until a revive.
  if (RunState::Instance) RunState::Instance->ClearGame(2);
}

}  // namespace glyph

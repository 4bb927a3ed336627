// player_figure.cpp: the figure dressed for a run: its body, picture, animations, effect pool and mark.
#include "game/player/player_figure.h"

#include <cmath>
#include <string>

#include "engine/animator.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"
#include "game/core/object_pooler.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/message_timers.h"
#include "game/pictures/shape_sprites.h"
#include "game/player/contact_mark.h"
#include "game/player/player_controller.h"
#include "game/player/player_movement.h"

namespace glyph {

namespace {

// How a burst looks: small quick sparks by default.
struct BurstLook {
  float speed = 2.2f;
  float size = 0.07f;
  float lifetime = 0.55f;
  float gravity = 0.15f;
  const char* sprite = kHudDisc;  // round sparks: plain squares read as grey blocks near the camera
  // Up and away from the camera: a spark that flies back past the camera's near side fills the
  // screen as a large dim blob (over the progress bar, say).
  Vec3 direction{0, 1, 0.8f};
  float cone = 65;
};

// A burst of sparks; a pooled one deactivates itself when it has played, a copy destroys itself.
Template BurstTemplate(Color start, int count, bool pooled, BurstLook look = {}) {
  return [start, count, pooled, look](GameObject& o) {
    auto* burst = o.AddComponent<ParticleSystem>();
    burst->burstCount = count;
    burst->startColor = start;
    burst->endColor = {start.r, start.g, start.b, 0};
    burst->startSpeed = look.speed;
    burst->startLifetime = look.lifetime;
    burst->startSize = look.size;
    burst->sprite = look.sprite;
    burst->gravityModifier = look.gravity;
    burst->direction = look.direction;
    burst->coneAngle = look.cone;
    burst->sortingOrder = 5;
    auto* timer = o.AddComponent<DestroyAfterTime>();
    timer->time = 0.7f;
    timer->deactivateInstead = pooled;
  };
}

constexpr Color kPassSpark{0.45f, 0.95f, 1.0f, 1};
constexpr Color kCoinSpark{1.0f, 0.82f, 0.25f, 1};

// The figure's tint per shape: a hue wheel over the drawable shapes.
Color ShapeTint(size_t index) {
  float h = static_cast<float>(index) / static_cast<float>(kDrawableShapes.size()) * 6.0f;
  float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
  Color c = h < 1 ? Color{1, x, 0} : h < 2 ? Color{x, 1, 0} : h < 3 ? Color{0, 1, x} : h < 4 ? Color{0, x, 1} : h < 5 ? Color{x, 0, 1} : Color{1, 0, x};
  return Color::Lerp(c, Color::White(), 0.35f);
}

// The figure's two animations: a pop of the sprite when the shape changes, and a blink while
// invulnerable (its playback speed rises through the window).
void AddFigureAnimations(PlayerController& controller, Animator& animator, SpriteRenderer& renderer) {
  const Vec2 rest = renderer.size;
  auto settle = [&renderer, rest](float) {
    renderer.size = rest;
    renderer.color.a = 1;
  };
  animator.AddState({"Run", 1, true, settle});
  animator.AddState({"Change", 0.3f, false, [&renderer, rest](float n) {
                       float bump = std::sin(n * 3.14159265f);
                       renderer.size = rest * (1 + 0.35f * bump);
                       renderer.color.a = 1;
                     }});
  animator.AddState({"Invulnerable", 0.24f, true, [&renderer, rest](float n) {
                       renderer.size = rest;
                       renderer.color.a = n < 0.5f ? 1.0f : 0.3f;
                     }});
  using Mode = Animator::Condition::Mode;
  animator.AddTransition({"", "Change", {{Mode::If, "Change"}}});
  animator.AddTransition({"Change", "Invulnerable", {{Mode::If, "Invulnerable"}}, true, 1});
  animator.AddTransition({"Change", "Run", {{Mode::IfNot, "Invulnerable"}}, true, 1});
  animator.AddTransition({"Run", "Invulnerable", {{Mode::If, "Invulnerable"}}});
  animator.AddTransition({"Invulnerable", "Run", {{Mode::IfNot, "Invulnerable"}}});
  // The transformation animation ends by lowering its flag, as its clip's end event would.
  animator.onAnimationEnd.Add([&controller](const std::string& state) {
    if (state == "Change") controller.StopTranformationAnimation();
  });
}

}  // namespace

PlayerController* AddPlayerController(GameObject& figure, const PlayerFigureOptions& options) {
  World& world = figure.world();
  RegisterShapeSprites();
  figure.tag = std::string(kTagPlayer);
  if (!figure.GetComponent<Collider>()) {
    auto* box = figure.AddComponent<BoxCollider>();
    box->size = {0.8f, 1.6f, 0.4f};
    box->center = {0, 0.8f, 0};
    box->isTrigger = false;
  }
  if (!figure.GetComponent<Rigidbody>()) figure.AddComponent<Rigidbody>();
  auto* movement = figure.GetComponent<PlayerMovement>();
  if (!movement) movement = figure.AddComponent<PlayerMovement>();
  // The figure's picture hangs on its movement's "Visual" child when it has one, so it is drawn
  // where the figure is between two physics steps.
  GameObject& look = movement->visual ? *movement->visual->gameObject() : figure;
  auto* renderer = look.GetComponentInChildren<SpriteRenderer>(true);
  if (!renderer) {
    GameObject* shape = world.CreateObject("Shape", &look.transform());
    shape->transform().localPosition = {0, 0.85f, 0};
    renderer = shape->AddComponent<SpriteRenderer>();
    renderer->size = {1.3f, 1.3f};
    renderer->facing = SpriteRenderer::Facing::Upright;
    renderer->sortingOrder = 10;
  }
  auto* animator = figure.GetComponent<Animator>();
  if (!animator) animator = figure.AddComponent<Animator>();

  GameObject* effects = world.CreateObject("Player Effects");
  auto* pooler = effects->AddComponent<ObjectPooler>();
  // A pass: a wide burst of sparks out of the gate, and a short soft flash where it stood.
  pooler->ObjectsToPool.push_back({BurstTemplate(kPassSpark, 40, true, {1.7f, 0.05f, 0.5f, 0.2f}), 3, "correct"});
  pooler->ObjectsToPool.push_back(
      {BurstTemplate({0.6f, 1.0f, 1.0f, 0.6f}, 1, true, {0.0f, 0.9f, 0.22f, 0.0f, kGlowSprite}), 3, "flash"});
  // Coin sparks are shown at three times their size: small and slow here, so they stay sparks.
  pooler->ObjectsToPool.push_back({BurstTemplate(kCoinSpark, 18, true, {1.1f, 0.035f, 0.5f, 0.15f}), 3, "coin"});
  // The pass or miss mark, above the figure's head.
  GameObject* markObject = world.CreateObject("Contact Mark", &look.transform());
  markObject->transform().localPosition = {0, 2.0f, 0};
  auto* markSprite = markObject->AddComponent<SpriteRenderer>();
  markSprite->size = {0.7f, 0.7f};
  markSprite->sortingOrder = 12;
  markSprite->SetEnabled(false);
  auto* mark = markObject->AddComponent<ContactMark>();
  mark->sprite = markSprite;
  // "MISS" above the cross, wide enough to read at a glance.
  GameObject* wordObject = world.CreateObject("Miss Word", &look.transform());
  wordObject->transform().localPosition = {0, 2.75f, 0};
  mark->word = wordObject->AddComponent<SpriteRenderer>();
  mark->word->size = {1.7f, 1.7f};
  mark->word->sortingOrder = 12;
  mark->word->SetEnabled(false);
  GameObject* spawn = world.CreateObject("Particle Spawn", &figure.transform());
  spawn->transform().localPosition = {0, 0.8f, 0.4f};

  auto* controller = figure.AddComponent<PlayerController>();
  controller->CurrentShape = options.startShape;
  for (size_t i = 0; i < kDrawableShapes.size(); ++i) {
    const SHAPE shape = kDrawableShapes[i];
    controller->Transformations.push_back({shape, Sprite{ShapeGlyphSprite(shape)}, ShapeTint(i)});
  }
  controller->myRenderer = renderer;
  controller->particles_pooler = pooler;
  controller->correctParticle = BurstTemplate(kPassSpark, 26, false);
  controller->coinParticle = BurstTemplate(kCoinSpark, 18, false);
  controller->particleSpawn = &spawn->transform();
  controller->movement_controller = movement;
  controller->mark = mark;
  controller->myAnimator = animator;
  controller->god_mode = options.godMode;
  controller->invulnerability_time = options.invulnerabilityTime;
  AddFigureAnimations(*controller, *animator, *renderer);
  return controller;
}

}  // namespace glyph

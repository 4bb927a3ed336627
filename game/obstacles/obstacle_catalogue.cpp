// obstacle_catalogue.cpp: building the obstacle, coin and goal templates and their entrances.
#include "game/obstacles/obstacle_catalogue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/obstacles/center_obstacle.h"
#include "game/obstacles/enemy_tag.h"
#include "game/pictures/shape_sprites.h"

namespace glyph {
namespace {

constexpr float kHalf = kObstacleSize / 2;

// An ease with a little overshoot, 0 -> 1.
float Pop(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float s = 1.7f;
  const float u = t - 1;
  return 1 + u * u * ((s + 1) * u + s);
}

SpriteRenderer* AddSprite(GameObject& object, const Sprite& sprite, Vec2 size,
                          SpriteRenderer::Facing facing = SpriteRenderer::Facing::Upright) {
  auto* r = object.AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->facing = facing;
  return r;
}

void AddTrigger(GameObject& root, Vec3 size, Vec3 center) {
  auto* box = root.AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  box->center = center;
}

// Waiting (hidden, nothing drawn big enough to see) until "Enter", then the entrance once. The
// waiting pose is the one the template leaves, so Waiting has nothing to do each frame and the
// controllers of the obstacles far down the road rest until their entrance. The states and
// transitions are made once per template and shared by all its obstacles; the entrance finds the
// parts it moves under the animator's object.
using EntranceCall = std::function<void(Animator&, float)>;
std::shared_ptr<const Animator::Controller> EntranceController(EntranceCall entering, bool loopAfter = false,
                                                               EntranceCall after = {}) {
  auto controller = std::make_shared<Animator::Controller>();
  controller->states.push_back({"Waiting", 1, true, {}, {}});
  controller->states.push_back({"Enter", kEntranceSeconds, false, {}, std::move(entering)});
  controller->transitions.push_back({"Waiting", "Enter", {{Animator::Condition::Mode::If, "Enter", 0}}, false, 1});
  if (after) {
    controller->states.push_back({"Idle", 1.2f, loopAfter, {}, std::move(after)});
    controller->transitions.push_back({"Enter", "Idle", {}, true, 1});
  }
  return controller;
}

Animator* AddEntrance(GameObject& root, const std::shared_ptr<const Animator::Controller>& controller) {
  auto* animator = root.AddComponent<Animator>();
  animator->SetController(controller);
  return animator;
}

// An obstacle's plate and shape, the two parts its entrance moves.
struct Plate {
  Transform* frame = nullptr;
  Transform* tagSprite = nullptr;
  explicit operator bool() const { return frame && tagSprite; }
};
Plate PlateOf(Animator& animator) {
  Transform& root = animator.transform();
  return {root.Find("Frame"), root.Find("TAG Sprite")};
}

void ScalePlate(const Plate& plate, float scale) {
  plate.frame->localScale = {scale, scale, 1};
  plate.tagSprite->localScale = {scale, scale, 1};
}

// A PATTERN board grows as it slides in.
void PoseBoard(const Plate& plate, float t) { ScalePlate(plate, 0.35f + 0.65f * Pop(t)); }

// A PANEL plate rises out of the road and grows to full size.
void PosePanel(const Plate& plate, float t) {
  const float y = kHalf * std::clamp(t * 1.4f, 0.0f, 1.0f);
  ScalePlate(plate, Pop(t));
  plate.frame->localPosition.y = y;
  plate.tagSprite->localPosition.y = y;
}

}  // namespace

Template ObstacleTemplate(SHAPE shape, LEVEL_OBSTACLES mode) {
  const bool pattern = mode == LEVEL_OBSTACLES::PATTERN;
  // What every obstacle of the template shares, made once here.
  const std::string name = "Obstacle " + std::string(ToString(shape)) + (pattern ? " PATTERN" : " PANEL");
  const Sprite frameSprite{pattern ? kPatternFrameSprite : kPanelFrameSprite};
  const Sprite shapeSprite{pattern ? ShapePatternSprite(shape) : ShapeGlyphSprite(shape)};
  const Sprite glowSprite{kGlowSprite};
  const auto entrance = pattern ? EntranceController([](Animator& animator, float t) {
                                    if (Plate plate = PlateOf(animator)) PoseBoard(plate, t);
                                  })
                                : EntranceController([](Animator& animator, float t) {
                                    if (Plate plate = PlateOf(animator)) PosePanel(plate, t);
                                  });
  return [shape, pattern, name, frameSprite, shapeSprite, glowSprite, entrance](GameObject& root) {
    root.name = name;
    root.tag = std::string(kTagObstacle);
    AddTrigger(root, {kObstacleSize, kObstacleSize, 0.4f}, {0, kHalf, 0});
    root.AddComponent<EnemyTag>(shape);

    // The plate, then the shape in front of it, its glow between the two.
    World& world = root.world();
    GameObject* frame = world.CreateObject("Frame", &root.transform());
    AddSprite(*frame, frameSprite, {kObstacleSize, kObstacleSize});
    GameObject* tagSprite = world.CreateObject("TAG Sprite", &root.transform());
    AddSprite(*tagSprite, shapeSprite, {kObstacleSize * 0.78f, kObstacleSize * 0.78f});
    GameObject* glow = world.CreateObject("Glow", &tagSprite->transform());
    AddSprite(*glow, glowSprite, {kObstacleSize * 1.1f, kObstacleSize * 1.1f});
    frame->transform().localPosition = {0, kHalf, 0.06f};
    tagSprite->transform().localPosition = {0, kHalf, -0.06f};
    glow->transform().localPosition = {0, 0, 0.04f};

    const Plate plate{&frame->transform(), &tagSprite->transform()};
    if (pattern) {
      // The board waits beside the road and slides onto the centre line as it enters.
      for (Transform* part : {plate.frame, plate.tagSprite}) {
        part->localPosition.x = kPatternSlideFrom;
        part->gameObject()->AddComponent<CenterObstacle>()->speed = kPatternSlideSpeed;
      }
      ScalePlate(plate, 0.0f);  // out of sight until its entrance
      Animator* animator = AddEntrance(root, entrance);
      animator->onStateEnter.Add([frame, tagSprite](const std::string& state) {
        if (state != "Enter") return;
        frame->GetComponent<CenterObstacle>()->Move();
        tagSprite->GetComponent<CenterObstacle>()->Move();
      });
    } else {
      PosePanel(plate, 0);
      AddEntrance(root, entrance);
    }
  };
}

Template CoinTemplate() {
  // Pops up out of the road, then turns on the spot.
  const auto entrance = EntranceController(
      [](Animator& animator, float t) {
        Transform* coin = animator.transform().Find("Coin Sprite");
        if (!coin) return;
        const float s = Pop(t);
        coin->localScale = {s, s, 1};
        coin->localPosition.y = 0.8f * std::clamp(t * 1.3f, 0.0f, 1.0f);
      },
      true,
      [](Animator& animator, float t) {
        Transform* coin = animator.transform().Find("Coin Sprite");
        if (!coin) return;
        coin->localScale = {std::max(0.08f, std::fabs(std::cos(t * 3.14159265f))), 1, 1};
      });
  const Sprite coinSprite{kCoinSprite};
  return [entrance, coinSprite](GameObject& root) {
    root.name = "Coin";
    root.tag = std::string(kTagObstacle);
    AddTrigger(root, {1.0f, 1.0f, 0.4f}, {0, 0.8f, 0});
    root.AddComponent<EnemyTag>(SHAPE::COIN);
    GameObject* coin = root.world().CreateObject("Coin Sprite", &root.transform());
    AddSprite(*coin, coinSprite, {0.9f, 0.9f});
    coin->transform().localPosition = {0, 0.8f, 0};
    coin->transform().localScale = {0, 0, 1};
    AddEntrance(root, entrance);
  };
}

Template GoalTemplate() {
  const Sprite archSprite{kGoalSprite}, stripeSprite{kGoalStripeSprite};
  return [archSprite, stripeSprite](GameObject& root) {
    root.name = "Goal";
    root.tag = std::string(kTagGoal);
    AddTrigger(root, {kRoadWidth + 2, 4, 0.5f}, {0, 2, 0});
    World& world = root.world();
    GameObject* arch = world.CreateObject("Arch", &root.transform());
    AddSprite(*arch, archSprite, {kRoadWidth + 1.2f, 3.6f});
    arch->transform().localPosition = {0, 1.8f, 0};
    GameObject* stripe = world.CreateObject("Finish Line", &root.transform());
    AddSprite(*stripe, stripeSprite, {kRoadWidth, 0.8f}, SpriteRenderer::Facing::Ground);
    stripe->transform().localPosition = {0, 0.01f, 0};
  };
}

std::vector<ObstaclePair> ObstaclesTemplates() {
  RegisterShapeSprites();
  std::vector<ObstaclePair> catalogue;
  for (LEVEL_OBSTACLES mode : {LEVEL_OBSTACLES::PANEL, LEVEL_OBSTACLES::PATTERN}) {
    for (SHAPE shape : kDrawableShapes) {
      catalogue.push_back({ObstacleTemplate(shape, mode), shape, mode});
    }
  }
  catalogue.push_back({CoinTemplate(), SHAPE::COIN, LEVEL_OBSTACLES::PANEL});
  return catalogue;
}

}  // namespace glyph

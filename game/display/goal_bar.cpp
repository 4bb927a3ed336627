// goal_bar.cpp: the goal search, the distance measured once, and the bar's fill.
#include "game/display/goal_bar.h"

#include <cmath>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/vocabulary.h"

namespace glyph {
namespace {
Transform* FindNode(World& world, std::string_view tag) {
  GameObject* object = world.FindWithTag(tag);
  return object ? &object->transform() : nullptr;
}
}  // namespace

Transform* ProgressManager::Player() {
  if (!player) player = FindNode(world(), kTagPlayer);
  return player;
}

Transform* ProgressManager::Goal() {
  if (!goal) goal = FindNode(world(), kTagGoal);
  return goal;
}

void ProgressManager::Start() { StartCoroutine(MeasureTotalDistance()); }

Routine ProgressManager::MeasureTotalDistance() {
  while (true) {
    Transform* g = Goal();
    Transform* p = Player();
    if (g && p) {
      total_Distance = g->position().z - p->position().z;
      co_return;
    }
    Log::Info("Searching for goal");
    co_await NextFrame();
  }
}

float ProgressManager::GetDistancePercentage() const {
  // No goal yet, or a goal at (or behind) the start: there is no road to cover.
  if (!(total_Distance > 0)) return 0;
  const float share = traveled_Distance / total_Distance;
  return std::isfinite(share) ? Clamp01(share) : 0.0f;
}

void ProgressManager::Update() {
  if (Transform* p = Player()) traveled_Distance = p->position().z;
  if (ProgressBar) ProgressBar->fillAmount = GetDistancePercentage();
}

}  // namespace glyph

// on_swipe_listener.cpp: the carousel card's steps, its move routine and its reset. The card is
// anchored at the carousel's centre, so its anchored position is its local position.
#include "game/selection/on_swipe_listener.h"

#include <cmath>

#include "engine/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "game/selection/level_selection_manager.h"

namespace glyph {
namespace {

// Slides a carousel card one step per accepted swipe. Start subscribes Swipe to the zone's event;
// Swipe checks the step counter, works out a target x and starts Move, which eases the card there
// over several frames. When the target is the centre, Move hands the card's mode to the selection
// manager as the slide begins, not when it ends. ResetPositions puts back the position and scale
// that Awake recorded.
bool Centred(float x) { return static_cast<int>(std::trunc(x)) == 0; }
float SquaredDistance(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}
Vec3 Lerp3(Vec3 a, Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }

// With a RectTransform z is fixed at 0, since SetLocalX writes no z there; the distance Move
// measures can then still reach zero.
Vec3 CardPosition(const Component& c) {
  if (auto* rect = c.GetComponent<RectTransform>()) return {rect->anchoredPosition.x, rect->anchoredPosition.y, 0};
  return c.transform().localPosition;
}

}  // namespace

float OnSwipeListener::LocalX() const { return CardPosition(*this).x; }

void OnSwipeListener::SetLocalX(Vec3 position) {
  if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = {position.x, position.y};
  else transform().localPosition = position;
}

void OnSwipeListener::SetSelected(bool on) {
  if (animator) animator->SetBool("Selected", on);
}

void OnSwipeListener::Awake() {
  if (!animator) animator = GetComponent<Animator>();
  InitalPostion = CardPosition(*this);
  InitialScale = transform().localScale;
}

void OnSwipeListener::Start() {
  if (swipes) token_ = swipes->Add([this](SWIPE_DIRECTIONS d) { Swipe(d); });
}

void OnSwipeListener::OnEnable() {
  if (LocalX() == 0) SetSelected(true);
}

void OnSwipeListener::OnDestroy() {
  if (swipes && token_) swipes->Remove(token_);
  token_ = 0;
}

void OnSwipeListener::Swipe(SWIPE_DIRECTIONS direction) {
  if (!CanSwipe || moving) return;
  if (move_) StopCoroutine(move_);
  move_ = {};
  float target = 0;
  switch (direction) {
    case SWIPE_DIRECTIONS::RIGHT:
      // Steps count the moves made to the left: with maximum_steps 1, LEFT works once (0 to 1),
      // then RIGHT once (back to 0).
      if (current_step < 1) return;
      target = LocalX() + MovingDistance;
      current_step -= 1;
      break;
    case SWIPE_DIRECTIONS::LEFT:
      if (current_step >= maximum_steps) return;
      target = LocalX() - MovingDistance;
      current_step += 1;
      break;
    case SWIPE_DIRECTIONS::UP:
    case SWIPE_DIRECTIONS::DOWN: return;
  }
  NextPosition = target;
  move_ = StartCoroutine(Move(target));
}

Routine OnSwipeListener::Move(float next_position) {
  const Vec3 now = CardPosition(*this);
  const Vec3 desired{next_position, now.y, now.z};
  moving = true;
  // The fraction is cut off, so a target of 0.9 or -0.9 still counts as the centre.
  const bool centred = Centred(next_position);
  if (centred) {
    if (animator) animator->SetEnabled(true);
    SetSelected(true);
    if (LevelSelectionManager::Instance) LevelSelectionManager::Instance->SetObstacleType(obstacle_mode);
    Log::Info("setiing obstacle to " + std::string(ToString(obstacle_mode)));
  } else {
    SetSelected(false);
    if (animator) animator->SetEnabled(false);
  }
  while (SquaredDistance(CardPosition(*this), desired) >= 1e-10f) {
    Vec3 position = Lerp3(CardPosition(*this), desired, 0.2f);
    transform().localScale = Lerp3(transform().localScale, centred ? Normal_Scale : UnSelected_Scale, 0.25f);
    // Easing covers a fifth of what is left per frame (200 away becomes 160, then 128), so it
    // would only creep closer; the jump within 0.2 makes the card land exactly and ends the loop.
    if (std::sqrt(SquaredDistance(position, desired)) <= 0.2f) position = desired;
    SetLocalX(position);
    co_await NextFrame();
  }
  moving = false;
  move_ = {};
}

void OnSwipeListener::ResetPositions() {
  if (move_) StopCoroutine(move_);
  move_ = {};
  SetLocalX(InitalPostion);
  transform().localScale = InitialScale;
  maximum_steps = 1;
  current_step = 0;
  // A Move stopped halfway does not reach its own clearing of this flag, and Swipe would then
  // ignore later swipes.
  moving = false;
  if (LocalX() != 0) {
    SetSelected(false);
  } else {
    if (animator) animator->SetEnabled(true);
    SetSelected(true);
  }
}

}  // namespace glyph

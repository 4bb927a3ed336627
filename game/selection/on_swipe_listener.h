// on_swipe_listener.h: one card of the obstacle-mode carousel. Every card hears every swipe of the
// swipe zone and slides one step on its own counters; the card that comes to rest at the centre
// (local x 0) is shown as selected and sets the screen's obstacle mode.
#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "game/core/vocabulary.h"

namespace glyph {

class Animator;

class OnSwipeListener : public Component {
 public:
  LEVEL_OBSTACLES obstacle_mode = LEVEL_OBSTACLES::PANEL;  // set with the card
  Vec3 InitalPostion;
  Vec3 InitialScale{1, 1, 1};
  float MovingDistance = 200;  // set with the card
  float NextPosition = 0;
  int32_t maximum_steps = 1;
  int32_t current_step = 0;
  Vec3 Normal_Scale{1, 1, 1};          // set with the card
  Vec3 UnSelected_Scale{0.7f, 0.7f, 1};  // set with the card
  bool CanSwipe = false;
  bool moving = false;
  Animator* animator = nullptr;         // its "Selected" flag; found on the card when left empty
  // The swipe zone's event the card listens to (set with the card).
  Event<SWIPE_DIRECTIONS>* swipes = nullptr;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  void Swipe(SWIPE_DIRECTIONS direction);
  void ResetPositions();
  Routine Move(float next_position);

  // The card's x and scale in its parent (the carousel).
  float LocalX() const;

 private:
  void SetLocalX(Vec3 position);
  void SetSelected(bool on);
  RoutineHandle move_{};
  Event<SWIPE_DIRECTIONS>::Token token_ = 0;
};

}  // namespace glyph

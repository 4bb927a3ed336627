// drag_zone.cpp: press, follow, judge.
#include "game/player/drag_zone.h"

#include <cmath>

#include "engine/input.h"
#include "engine/log.h"

namespace glyph {

void DragZone::OnPointerDown(PointerEventData& e) {
  InitialPos = e.position;
  FinalPos = e.position;
  InArea = true;
}

void DragZone::Update() {
  if (InArea) FinalPos = Input::mousePosition();
}

void DragZone::EndPress() {
  InArea = false;
  CalculateDifference();
  ResetPositions();
}

void DragZone::OnPointerUp(PointerEventData&) { EndPress(); }

// A drag that runs off the zone is judged as it leaves; its later release finds both positions
// at (0, 0), a travel of 0.
void DragZone::OnPointerExit(PointerEventData&) { EndPress(); }

void DragZone::CalculateDifference() {
  const float d = FinalPos.x - InitialPos.x;
  if (std::fabs(d) < min_distance) return;
  if (d > 0) {
    OnSwipe.Raise(SWIPE_DIRECTIONS::RIGHT);
    Log::Info("swipe right");
  } else {
    OnSwipe.Raise(SWIPE_DIRECTIONS::LEFT);
    Log::Info("swipe left");
  }
}

void DragZone::ResetPositions() {
  InitialPos = {0, 0};
  FinalPos = {0, 0};
}

}  // namespace glyph

// drag_zone.h: a screen area that turns a horizontal drag (mouse or first finger) into a swipe to
// the left or right, announced through one static event. The selection screen's mode carousel
// listens; the figure's shape never changes by swipes.
#pragma once
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/ui.h"
#include "game/core/vocabulary.h"

namespace glyph {

class DragZone : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerExitHandler {
 public:
  bool InArea = false;      // from a press inside the zone until it ends or leaves the zone
  Vec2 InitialPos;          // screen pixels where the press began
  Vec2 FinalPos;            // the pointer at the last frame of the press
  float min_distance = 80;  // the least horizontal travel that counts as a swipe, screen pixels
  static inline Event<SWIPE_DIRECTIONS> OnSwipe;  // once per recognised swipe

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void Update() override;

  // Decides and announces the swipe from the two positions (only x counts).
  void CalculateDifference();
  void ResetPositions();

 private:
  void EndPress();
};

}  // namespace glyph

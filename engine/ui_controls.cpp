// ui_controls.cpp: selectables (state tints), buttons and sliders.
#include <algorithm>
#include <cmath>

#include "engine/ui.h"

namespace glyph {

// ---- selectable ----
void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint();
}

// Clears both flags so a control disabled in mid-press does not come back looking pressed or
// hovered.
void Selectable::OnDisable() {
  pressed_ = hovered_ = false;
  if (Graphic* g = targetGraphic.get()) g->SetStateTint(Color::White());
}

// interactable and colors are plain public fields with no setter to react to a change, so the tint
// is refreshed every frame.
void Selectable::LateUpdate() { ApplyTint(); }

void Selectable::ApplyTint() {
  // Found late too: a control added before its image still tints it.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  Graphic* g = targetGraphic.get();
  if (!g) return;
  // The order sets the priority: a control turned off while held still has pressed_ set, yet shows
  // the disabled colour.
  if (!interactable) g->SetStateTint(colors.disabledColor);
  else if (pressed_) g->SetStateTint(colors.pressedColor);
  else if (hovered_) g->SetStateTint(colors.highlightedColor);
  else g->SetStateTint(colors.normalColor);
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!interactable) return;
  pressed_ = true;
  ApplyTint();
}

// Clears the press even when not interactable, so a control turned off while held does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  ApplyTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  ApplyTint();
}

// ---- button ----
void Button::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  // Overwritten on every press, so a refused press also cancels what an earlier one left behind.
  pressTaken_ = interactable;
}

void Button::OnPointerClick(PointerEventData&) {
  if (!pressTaken_) return;
  // Cleared before the handlers run, so one press yields at most one click.
  pressTaken_ = false;
  Click();
}

void Button::Click() {
  // Checked again because the button may have been turned off between press and release.
  if (!interactable || !isActiveAndEnabled()) return;
  AnyPressed.Raise(*this);
  onClick.Raise();
}

// ---- slider ----
float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  // Also works for a reversed range: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // std::clamp needs its low bound not above its high one, so the limits are ordered first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value_) {
    // The range or direction may have changed although the value did not, so the visuals are still
    // updated, without an event.
    UpdateVisuals();
    return;
  }
  // Stored before the event is raised, so a handler reads the new value, and one that sets the
  // same value again stops at the check above.
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(v);
}

void Slider::Start() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin = {0, 0};
    f->anchorMax = {1, 1};
    float& lo = vertical ? f->anchorMin.y : f->anchorMin.x;
    float& hi = vertical ? f->anchorMax.y : f->anchorMax.x;
    // At n = 0.3, left to right spans anchors 0 to 0.3, and right to left spans 0.7 to 1.
    if (reverse) lo = 1 - n;
    else hi = n;
  }
  if (RectTransform* h = handleRect.get()) {
    h->anchorMin = {0, 0};
    h->anchorMax = {1, 1};
    float at = reverse ? 1 - n : n;
    // Both anchors meet along the slide, so the handle's length comes from its sizeDelta; across
    // it they stay at 0 and 1, following the track's thickness.
    if (vertical) h->anchorMin.y = h->anchorMax.y = at;
    else h->anchorMin.x = h->anchorMax.x = at;
  }
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!interactable) return;
  offset_ = {0, 0};
  RectTransform* h = handleRect.get();
  Vec2 local;
  // Pressing the handle keeps the grip where it was taken; pressing the track jumps there.
  if (h && RectTransformUtility::RectangleContainsScreenPoint(h, e.position) &&
      RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, local)) {
    // The grip is kept relative to the handle's pivot, and the value does not change until a drag.
    offset_ = local;
    return;
  }
  DragTo(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
  // The slider may have been turned off after the press, so each drag checks again.
  if (!interactable || !isActiveAndEnabled()) return;
  DragTo(e.position);
}

void Slider::DragTo(Vec2 screenPoint) {
  // The track is the handle's parent (its slide area), else the fill's parent, else the slider.
  const GameObject* track = gameObject();
  if (RectTransform* h = handleRect.get(); h && h->transform().parent()) track = h->transform().parent()->gameObject();
  else if (RectTransform* f = fillRect.get(); f && f->transform().parent()) track = f->transform().parent()->gameObject();
  UiPlacement p;
  if (!PlaceUi(*track, p)) return;
  Vec2 local = p.ScreenToLocal(screenPoint) - offset_;
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float span = vertical ? p.local.h : p.local.w;
  if (span <= 0) return;
  // On a track with local x = -100 and width 200, a pointer at x = 50 gives 150 / 200 = 0.75, or
  // 0.25 when reversed. Points past the ends clamp to 0 or 1.
  float n = Clamp01(vertical ? (local.y - p.local.y) / span : (local.x - p.local.x) / span);
  if (reverse) n = 1 - n;
  SetNormalizedValue(n);
}

}  // namespace glyph

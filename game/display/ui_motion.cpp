// ui_motion.cpp: pop, pulse and group fade.
#include "game/display/ui_motion.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace glyph {

// Animates elements by computing scale, position or alpha from a remembered rest value, never from
// the last frame's result, so repeated plays do not drift. PopIn and Pulse take their rest scale
// once, so a scale set elsewhere later is overwritten.
void PopIn::OnEnable() {
  if (!restKnown_) {
    rest_ = transform().localScale;
    restKnown_ = true;
  }
  t_ = 0;
  transform().localScale = rest_ * from;
}

void PopIn::Replay() {
  if (!restKnown_) OnEnable();
  t_ = 0;
  transform().localScale = rest_ * from;
}

void Nudge::Play() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  // A play during a shake keeps the old rest; taking the shifted position would move the element's
  // home for good.
  if (!playing()) rest_ = rect->anchoredPosition;
  t_ = 0;
}

void Nudge::Update() {
  if (!playing()) return;
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  t_ += Time::unscaledDeltaTime();
  const float k = Clamp01(t_ / duration);
  // Toward the locked side first, then back, dying away.
  const float offset = -amplitude * std::sin(k * 3 * 3.14159265f) * (1 - k);
  rect->anchoredPosition = playing() ? Vec2{rest_.x + offset, rest_.y} : rest_;
}

void PopIn::Update() {
  if (t_ >= duration) return;
  t_ += Time::unscaledDeltaTime();
  float k = duration > 0 ? Clamp01(t_ / duration) : 1.0f;
  // Ease out with a small overshoot.
  float ease = 1 + 2.2f * std::pow(k - 1, 3.0f) + 1.2f * std::pow(k - 1, 2.0f);
  transform().localScale = Vec3::Lerp(rest_ * from, rest_, ease);
}

void Pulse::Update() {
  if (!restKnown_) {
    rest_ = transform().localScale;
    restKnown_ = true;
  }
  const double now = gameTime ? Time::time() : Time::unscaledTime();
  float wave = 0.5f + 0.5f * std::sin(static_cast<float>(now) * rate * 6.2831853f);
  transform().localScale = rest_ * (1 + amount * wave);
}

void AlphaGroup::Collect() {
  // Graphics added later do not fade until this runs again, and running it mid-fade would take the
  // faded alphas as their own.
  entries_.clear();
  collected_ = true;
  for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true)) entries_.push_back({g, g->color.a});
}

void AlphaGroup::SetAlpha(float alpha) {
  if (!collected_) Collect();
  alpha_ = Clamp01(alpha);
  for (Entry& e : entries_) e.graphic->color.a = e.baseAlpha * alpha_;
}

}  // namespace glyph

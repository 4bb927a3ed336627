// revive_countdown.cpp: the share of the road reached and the real-time countdown.
#include "game/display/revive_countdown.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/display/goal_bar.h"
#include "game/core/run_state.h"

namespace glyph {

// Examples: 4.5 gives "5", 1.4 gives "1" and 0.9 gives "0", because the early return comes before
// the rounding.
std::string GameOverTimer::SecondsText(float remaining) {
  if (remaining < 1) return "0";
  // Whole seconds, halves away from zero.
  return std::to_string(static_cast<long long>(std::round(remaining)));
}

std::string GameOverTimer::PercentText(float share) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", static_cast<double>(share) * 100.0);
  return buffer;
}

void GameOverTimer::OnEnable() {
  // Looked up on the run's object at the first showing and kept; with neither a manager nor a run,
  // the share reads 0.
  if (!progress_manager && RunState::Instance) {
    progress_manager = RunState::Instance->GetComponent<ProgressManager>();
  }
  const float share = progress_manager ? progress_manager->GetDistancePercentage() : 0.0f;
  if (ProgressImage) ProgressImage->fillAmount = share;
  if (PercentageText) PercentageText->text = PercentText(share);
  StartCoroutine(Countdown());
}

// Puts the panels back to the offer first, so a second showing doesn't start on the final panel.
// The zero check opens the loop: the final panel comes on the resume after time ran out, and a
// total_time of 0 or less goes straight to it without dividing by it.
Routine GameOverTimer::Countdown() {
  if (RevivePanel) RevivePanel->SetActive(true);
  if (GameOverPanel) GameOverPanel->SetActive(false);
  float elapsed = 0;
  float remaining = total_time;
  while (true) {
    if (remaining <= 0) {
      if (RevivePanel) RevivePanel->SetActive(false);
      if (GameOverPanel) GameOverPanel->SetActive(true);
      co_return;
    }
    // Real time: the offer runs out also while the game is paused.
    const float dt = Time::unscaledDeltaTime();
    elapsed += dt;
    remaining -= dt;
    // The last step can take remaining below zero, hence the clamp; 2 seconds left of 5 give 0.4.
    if (countdown_circle) countdown_circle->fillAmount = Clamp01(remaining / total_time);
    if (countdown_text) countdown_text->text = SecondsText(remaining);
    if (elapsed >= 1) {
      Log::Info("On second passed");
      elapsed = 0;
    }
    co_await NextFrame();
  }
}

}  // namespace glyph

// run_driver.cpp: the taps of a run and the bot's turn.
#include "game/app/run_driver.h"

#include "engine/input.h"
#include "engine/ui.h"
#include "game/ads/network/house_ad_network.h"
#include "game/app/run_dresser.h"
#include "game/app/run_shortcuts.h"
#include "game/run/game_controller.h"
#include "game/core/pause_controller.h"

namespace glyph {

RunDriver::RunDriver(BotKind bot, uint64_t seed, RevivePolicy revive) : bot_(MakeBot(bot, seed)), revive_(revive) {}

void RunDriver::PressAt(Press what, Vec2 screenPoint) {
  Input::QueuePointerDown(screenPoint);
  held_ = what;
  heldAt_ = screenPoint;
}

void RunDriver::BeforeFrame(RunSceneParts& parts) {
  ++frames_;
  GameController* run = parts.hud.controller;
  if (!run) return;
  // A press is held for one frame, then released where it was.
  if (held_ != Press::None) {
    Input::QueuePointerUp(heldAt_);
    held_ = Press::None;
    return;
  }
  // The scene's first frames start its components; then the first tap on the road.
  if (!run->GameStarted) {
    if (frames_ >= kTapFrame) {
      PressAt(Press::Start, RunShortcuts::kRoadTapPoint);
      tapped_ = true;
    }
    return;
  }
  const bool paused = parts.hud.pause && parts.hud.pause->IS_PAUSED();
  if (run->IS_GAME_OVER() && !paused && revive_ == RevivePolicy::Always) {
    bot_->BeforeFrame(parts, false);
    if (HouseAdNetwork::showing()) return;  // the video plays out; the hands wait
    if (run->IsWaitingForRevive()) {
      PressAt(Press::Continue, RunShortcuts::kRoadTapPoint);  // the press that completes the revive
      offerFrames_ = 0;
      return;
    }
    Button* control = parts.hud.reviveButton;
    if (control && control->isActiveAndEnabled() && ++offerFrames_ > reviveDelayFrames) {
      // One press, as a player's: the video takes a moment to open, and the next press waits as long
      // as the first one did.
      offerFrames_ = 0;
      if (auto* rect = control->GetComponent<RectTransform>()) PressAt(Press::Revive, rect->ScreenRect().Center());
    }
    return;
  }
  bot_->BeforeFrame(parts, run->IsRunning() && !paused);
}

}  // namespace glyph

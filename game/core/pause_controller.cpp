// pause_controller.cpp: pause and resume through the time scale, and the song told to follow.
#include "game/core/pause_controller.h"

#include "engine/log.h"
#include "engine/time.h"
#include "game/core/run_state.h"

namespace glyph {

void PauseController::Start() { Time::SetTimeScale(1); }

void PauseController::PauseGame() {
  RunState* run = RunState::Instance;
  // A cleared song keeps game time frozen until the scene is left; the pause control is inert.
  if (run && run->IS_GAME_CLEAR()) return;
  // The game-over card (the revive offer, then the final panel) has its own buttons and its
  // countdown runs on real time: a pause over it would only hide it.
  if (!IsPaused && run && run->IS_GAME_OVER() && !run->IsWaitingForRevive()) return;
  const bool wasPaused = IsPaused;
  IsPaused = !IsPaused;
  if (wasPaused) {
    if (PausePanel) PausePanel->SetActive(false);
    Time::SetTimeScale(1);
  } else {
    if (PausePanel) PausePanel->SetActive(true);
    Time::SetTimeScale(0);
  }
  if (IsPaused) {
    OnAudioPaused.Raise(true);
    return;
  }
  // The song goes on only with a running figure: at game over, or while a granted revive waits
  // for its press, the song stays paused until the revive itself lets it go (OnRevive), so song
  // and obstacles stay in step.
  if (run && !run->IsRunning()) {
    Log::Info("Resumed while the run is stopped; the song stays paused");
    return;
  }
  OnAudioPaused.Raise(false);
}

void PauseController::OnApplicationPause(bool paused) {
  RunState* run = RunState::Instance;
  if (!paused || IsPaused || !run || !run->IsRunning()) return;
  PauseGame();
}

void PauseController::FreezeTime() { Time::SetTimeScale(0); }

void PauseController::UnFreezeTime() { Time::SetTimeScale(1); }

}  // namespace glyph

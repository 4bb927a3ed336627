// pause_controller.h: pausing the run; its static event (RunEvents::OnAudioPaused) tells the music
// to hold and go on. It reads the run's state, so it lies with that state below the rooms.
#pragma once
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "game/core/run_events.h"

namespace glyph {

class PauseController : public Component {
 public:
  // Raised on every pause (true) and on every resume of a running run (false).
  static inline Event<bool>& OnAudioPaused = RunEvents::OnAudioPaused;

  bool IsPaused = false;
  GameObject* PausePanel = nullptr;  // the pause menu

  // The pause control: pauses, and resumes when called again. Game time stops while paused. A
  // cleared song, and a run whose game-over card is up, do not pause.
  void PauseGame();
  // Stops game time for good (a cleared song), silently: IsPaused and the song are not touched.
  void FreezeTime();
  // Lets game time run again, silently.
  void UnFreezeTime();
  bool IS_PAUSED() const { return IsPaused; }

  void Start() override;
  // The app went to the background (the window lost its focus or was minimised): a running run
  // pauses, and stays paused when the app comes back, until the player resumes it.
  void OnApplicationPause(bool paused) override;
};

}  // namespace glyph

// run_events.h: the turning points of a run, as process-wide static events. The run's controller
// raises them (run/game_controller.h names them too: GameController::OnGameStarted is this
// OnGameStarted); the rooms that follow a run subscribe here, below the run. Subscribers add when
// they start and remove when destroyed.
#pragma once
#include "engine/event.h"

namespace glyph {

struct RunEvents {
  static inline Event<> OnGameStarted;      // first tap of the run, before the run counts as started
  static inline Event<> OnGameLost;         // 0.5 s of game time after the last life went
  static inline Event<> OnRevive;           // the run continues after a revive
  static inline Event<> OnReviveBegin;      // a revive was granted; the run waits for a press
  static inline Event<> OnGameCleared;      // the run was cleared: graded, paid and saved
  static inline Event<> OnPracticeEnded;    // a practice reached its end or was stopped: nothing graded or saved
  static inline Event<bool> OnAudioPaused;  // every pause (true) and every resume of a running run (false)
};

}  // namespace glyph

// pause_controller.h: pausing the run; its static event tells the music to hold and go on.
#pragma once
#include "engine/component.h"
#include "engine/event.h"

namespace glyph {

class PauseController : public Component {
 public:
  // Raised on every pause (true) and resume (false).
  static inline Event<bool> OnAudioPaused;
};

}  // namespace glyph

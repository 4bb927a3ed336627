// frame_tape.h: a listener on the frame loop that hears each frame's input and time steps after
// the input is applied and the time measured, and may replace the steps: a recorder keeps them, a
// replay gives back the steps it kept, so the frames repeat whatever the clock of the machine says.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/input.h"

namespace glyph {

class FrameTape {
 public:
  virtual ~FrameTape() = default;
  // `frame` counts from 1 in the world's life; `real` and `game` are this frame's seconds (the
  // real step and the game step the time scale made of it), which the tape may change.
  virtual void OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) = 0;
};

}  // namespace glyph

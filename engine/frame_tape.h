// frame_tape.h: a listener on the frame loop that hears each frame's input and time steps after
// the input is applied and the time measured, and may replace the steps: a recorder keeps them, a
// replay gives back the steps it kept, so the frames repeat whatever the clock of the machine says.
// It also hears each scene's build, so a run recorded in the middle of a session can be played from
// the state the world was in when its scene was built.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"

namespace glyph {

class FrameTape {
 public:
  virtual ~FrameTape() = default;
  // `frame` counts from 1 in the world's life; `real` and `game` are this frame's seconds (the
  // real step and the game step the time scale made of it), which the tape may change.
  virtual void OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) = 0;
  // Before a frame's queued input is applied (the back end's events of `frame` are queued by
  // then): a replay shown in a window takes the device's events aside and queues its own.
  virtual void BeforeInput(int64_t frame) { (void)frame; }
  // Before a scene's objects are built (the last scene's are gone).
  virtual void BeforeSceneBuild(const std::string& scene) { (void)scene; }
};

}  // namespace glyph

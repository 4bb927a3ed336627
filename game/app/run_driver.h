// run_driver.h: plays a game scene's run from outside the world, before each frame, the way a
// player's hands would: the first tap on the road starts the run, a bot draws, and at game over
// the revive control is pressed (or not) and the road is pressed again to run on.
#pragma once
#include <cstdint>
#include <memory>

#include "game/app/run_bots.h"

namespace glyph {

class RunSceneParts;

enum class RevivePolicy { Never, Always };

class RunDriver {
 public:
  RunDriver(BotKind bot, uint64_t seed, RevivePolicy revive);

  // Queues this frame's input for the scene's run.
  void BeforeFrame(RunSceneParts& parts);

  // The frame of the scene that carries the first tap: the frames before start the scene's
  // components and let the near obstacles make their entrance.
  static constexpr int kTapFrame = 3;
  // Frames to wait, once the revive offer is up, before pressing its control (a player's pause).
  int reviveDelayFrames = 45;
  bool tapped() const { return tapped_; }

 private:
  enum class Press { None, Start, Revive, Continue };
  void PressAt(Press what, Vec2 screenPoint);

  std::unique_ptr<RunBot> bot_;
  RevivePolicy revive_;
  bool tapped_ = false;
  Press held_ = Press::None;  // a press waiting for its release at the next frame
  Vec2 heldAt_;
  int frames_ = 0;            // frames seen in this scene
  int offerFrames_ = 0;       // frames the revive offer has been up
};

}  // namespace glyph

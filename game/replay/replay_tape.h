// replay_tape.h: the frame loop's tapes of a replay. The recorder keeps what each frame read (its
// input events, its steps) and what the ad services answered meanwhile; the player hands a
// recorded frame's events to the input queue a player's hands fill, before that frame, and gives
// the frame its recorded steps.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/frame_tape.h"
#include "game/replay/replay.h"

namespace glyph {

// Hears the ad services' answers for as long as it lives, each with the frame it came in.
class AdAnswerListener {
 public:
  AdAnswerListener();
  ~AdAnswerListener();
  AdAnswerListener(const AdAnswerListener&) = delete;
  AdAnswerListener& operator=(const AdAnswerListener&) = delete;
  void SetFrame(int64_t frame) { frame_ = frame; }
  const std::vector<ReplayAdAnswer>& answers() const { return answers_; }

 private:
  void Hear(const char* answer) { answers_.push_back({frame_, answer}); }
  struct Tokens;
  std::unique_ptr<Tokens> tokens_;
  int64_t frame_ = 0;
  std::vector<ReplayAdAnswer> answers_;
};

// The current world's state as a run's scene is built: its clock, screen, pointer and the ad
// network's readiness.
ReplayStart CaptureReplayStart();
// Puts the current world back in that state (before the run's scene is built).
void RestoreReplayStart(const ReplayStart& start);

class ReplayRecorder : public FrameTape {
 public:
  void OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) override;
  // The frames so far into `replay` (its steps, events and ad answers).
  void Into(Replay& replay) const;
  int64_t frames() const { return static_cast<int64_t>(steps_.size()); }

 private:
  std::vector<ReplayStep> steps_;
  std::vector<ReplayEvent> events_;
  AdAnswerListener ads_;
};

class ReplayPlayer : public FrameTape {
 public:
  explicit ReplayPlayer(const Replay& replay) : replay_(replay) {}
  // Queues the recorded input of the world's next frame (`frame`); call before that frame's step.
  void QueueFrame(int64_t frame);
  void OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) override;
  // The first scene built puts the world where the recording began (a run recorded in a window).
  void BeforeSceneBuild(const std::string& scene) override;
  bool done() const { return played_ >= replay_.frames(); }
  int64_t played() const { return played_; }
  // The first frame whose ad answers differ from the recorded ones (nothing when all agree).
  std::optional<int64_t> AdAnswersDifferAt() const;

 private:
  const Replay& replay_;
  size_t nextEvent_ = 0;
  int64_t played_ = 0;
  bool started_ = false;
  AdAnswerListener ads_;
};

}  // namespace glyph

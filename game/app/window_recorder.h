// window_recorder.h: every run played in the window, recorded as it is played and kept in the data
// folder's replays/ when it ends (cleared, or over with no revive coming). A run begins where its
// scene is built: the recording keeps the world's state then, and each frame's input and steps.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/frame_tape.h"
#include "game/replay/replay.h"
#include "game/replay/replay_store.h"

namespace glyph {

class ReplayRecorder;
class World;

class WindowRecorder : public FrameTape {
 public:
  WindowRecorder(World& world, ReplayStore store);
  ~WindowRecorder() override;
  WindowRecorder(const WindowRecorder&) = delete;
  WindowRecorder& operator=(const WindowRecorder&) = delete;

  void OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) override;
  void BeforeSceneBuild(const std::string& scene) override;
  // After each frame: a run that has just ended is written to the store.
  void AfterFrame();

  // The last replay kept (none yet), and why the last one could not be kept (empty when it was).
  const std::optional<std::filesystem::path>& lastKept() const { return lastKept_; }
  const std::string& lastError() const { return lastError_; }

 private:
  struct Recording;
  void Keep();

  World& world_;
  ReplayStore store_;
  std::unique_ptr<Recording> recording_;
  std::optional<std::filesystem::path> lastKept_;
  std::string lastError_;
};

}  // namespace glyph

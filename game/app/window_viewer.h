// window_viewer.h: a replay shown in the window. The recorded run's song is loaded and, as its
// scene is built, the world is put where the recording began; then every frame gets the recorded
// input (through the same input queue a player's hands fill, so the dots show the recorded
// strokes) and the recorded steps. The device's own input is held aside meanwhile: Escape stops
// the replay, closing the window still quits. The watched run saves nothing of the player's
// progress, and its analytics are a replay's, not a new play's. When it is over (or stopped) the window goes to the scene it was told to return to.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/frame_tape.h"
#include "engine/result.h"
#include "game/replay/replay.h"

namespace glyph {

class ReplayPlayer;
class ReplayedRunSource;
class World;
struct SaveData;

class WindowViewer : public FrameTape {
 public:
  // Refuses (with the reason) a replay of a song this game does not have or of another level of it.
  static Result<std::unique_ptr<WindowViewer>> Create(World& world, Replay replay, std::string returnScene);
  ~WindowViewer() override;

  // Loads the song's scene (through the loading scene when `travel`, else straight away) with the
  // recording's song, mode and settings; the viewer becomes the world's tape until it ends.
  Status Begin(bool travel);
  // After each frame: the end of the recording, a stop, the way back.
  void AfterFrame();
  bool finished() const { return finished_; }
  const Replay& replay() const { return replay_; }

  void BeforeInput(int64_t frame) override;
  void OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) override;
  void BeforeSceneBuild(const std::string& scene) override;

  // Real seconds the watched run's end stays on the screen before the way back.
  static constexpr double kEndHoldSeconds = 2.5;

 private:
  WindowViewer(World& world, Replay replay, std::string returnScene);
  void Finish(bool travel);
  void ShowCaption();  // "REPLAY", the version that recorded it, how to stop

  World& world_;
  Replay replay_;
  std::string returnScene_;
  std::string scene_;  // the song's scene
  std::unique_ptr<ReplayPlayer> player_;
  FrameTape* before_ = nullptr;  // the tape the world had (the window's recorder)
  std::unique_ptr<ReplayedRunSource> source_;  // the watched run's analytics are a replay's
  std::unique_ptr<SaveData> progress_;  // the player's record, put back after the watch
  bool captionShown_ = false;
  bool begun_ = false, playing_ = false, stopped_ = false, finished_ = false;
  double endedAt_ = -1;  // real time at which the recorded frames ran out
};

}  // namespace glyph

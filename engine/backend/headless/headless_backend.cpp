// headless_backend.cpp: fixed 1/60 s frames, scripted input, a simulated audio device, no window.
// It never fails to start; screenshots paint through the software renderer.
#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/backend/headless/simulated_audio_device.h"

namespace glyph {
namespace {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(const HeadlessOptions& o) : options_(o), clock_(o.frameSeconds) {}
  const char* name() const override { return "headless"; }
  bool headless() const override { return true; }
  void PollEvents() override {}
  bool wantsFrame() const override { return options_.keepFrames; }
  void Present(const DrawList& frame) override { last_ = frame; }
  Status SaveScreenshot(const DrawList& frame, const std::filesystem::path& png) override {
    return PaintToPng(frame, png);
  }
  TimeSource& clock() override { return clock_; }
  AudioDevice& audio() override { return audio_; }
  Vec2 screenSize() const override { return options_.screenSize; }

 private:
  HeadlessOptions options_;
  FixedStepSource clock_;
  SimulatedAudioDevice audio_;
  DrawList last_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessOptions& options) {
  return std::make_unique<HeadlessBackend>(options);
}

}  // namespace glyph

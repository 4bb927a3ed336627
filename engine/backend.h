// backend.h: what a platform back end gives the world: events, a clock, an audio device, a
// place to paint frames. Two siblings implement it: headless (never fails to start) and sdl.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/draw_list.h"
#include "engine/result.h"
#include "engine/time.h"

namespace glyph {

class AudioDevice;
class AudioMixer;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  virtual bool headless() const = 0;
  // Moves the platform's pending events into Input's queue.
  virtual void PollEvents() = 0;
  // Whether Present wants a draw list this frame (headless: no, unless told to keep frames).
  virtual bool wantsFrame() const = 0;
  virtual void Present(const DrawList& frame) = 0;
  // Paints a draw list into a PNG with the software renderer.
  virtual Status SaveScreenshot(const DrawList& frame, const std::filesystem::path& png) = 0;
  virtual TimeSource& clock() = 0;
  // The device that plays the mixer's output (a simulated one where there is no sound card).
  virtual AudioDevice& audio() = 0;
  virtual Vec2 screenSize() const = 0;
  // Sleeps what is left of a frame at the target rate (desktop); headless never waits.
  virtual void Throttle(int targetFrameRate) { (void)targetFrameRate; }
  // Frames actually painted to the screen (a window skips a frame that shows nothing new).
  virtual int64_t paintedFrames() const { return 0; }
};

struct HeadlessOptions {
  Vec2 screenSize{1280, 720};
  double frameSeconds = 1.0 / 60.0;
  bool keepFrames = false;  // build a draw list every frame (for tests that inspect drawing)
};
std::unique_ptr<Backend> MakeHeadlessBackend(const HeadlessOptions& options = {});

// Who paints a window's frames: SDL's accelerated renderer, or the game's own software painter
// (the picture painted in memory and copied to the window). Automatic takes the accelerated one
// unless it turns out to be a rasteriser on the processor (OpenGL on llvmpipe and the like), which
// costs a core where our own painter holds 60 fps for a fraction of one.
enum class WindowPainter { Automatic, Accelerated, Own };

struct SdlOptions {
  std::string title = "Glyph Runner";
  WindowPainter painter = WindowPainter::Automatic;
  int width = 1280, height = 720;
  bool vsync = true;
  bool audio = true;  // open the sound card when there is one
  std::filesystem::path icon;  // a PNG for the window's icon (none when empty or unreadable)
};
// Fails (with the reason) when no display can be opened.
Result<std::unique_ptr<Backend>> MakeSdlBackend(const SdlOptions& options = {});

// The software painter both back ends use for screenshots (implemented beside the SDL code).
Status PaintToPng(const DrawList& frame, const std::filesystem::path& png);

}  // namespace glyph

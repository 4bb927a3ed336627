// time.h: the frame clock as game code reads it. Game time runs under timeScale (0 stops game
// logic, physics and game-time routines); real (unscaled) time always runs.
#pragma once
#include <cstdint>
#include <memory>

namespace glyph {

class Time {
 public:
  static float deltaTime();            // game seconds of this frame (0 while timeScale is 0)
  static float unscaledDeltaTime();    // real seconds of this frame
  static double time();                // game seconds since the world started
  static double unscaledTime();        // real seconds since the world started
  static float fixedDeltaTime();       // 0.02
  static float fixedTime();            // game time at the current fixed step
  static float timeScale();
  // `scale` times the normal speed: 1 is the normal speed, 0 stops game time.
  static void SetTimeScale(float scale);
  // The speed a time scale of 1 stands for (1 unless a practice run slows the game), applied at
  // once; every later SetTimeScale(1) (a resume, a fade's end, a scene's travel) returns to it.
  static void SetNormalSpeed(float speed);
  static float normalSpeed();
  static int64_t frameCount();
  static bool inFixedStep();
  // Fraction of a fixed step that this frame lies past the last one: drawn positions lerp by it.
  static float fixedInterpolation();
};

// Where each frame's real time comes from.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Seconds of real time that passed since the previous call (the first call returns 0).
  virtual double NextFrameSeconds() = 0;
  // Whether the loop should sleep to honour the target frame rate.
  virtual bool throttled() const { return false; }
};

// Wall clock: the desktop's source.
class WallClockSource : public TimeSource {
 public:
  double NextFrameSeconds() override;
  bool throttled() const override { return true; }

 private:
  int64_t last_ = -1;
};

// Fixed 1/60 s frames, never throttled: the headless source.
class FixedStepSource : public TimeSource {
 public:
  explicit FixedStepSource(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrameSeconds() override { return step_; }
  double step() const { return step_; }

 private:
  double step_;
};

class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);  // -1 = as fast as the platform goes
  static const char* platform();            // "LinuxPlayer" on the desktop, "Headless" headless
  static bool isDebugBuild();
  // The running platform's code: 13 on this Linux desktop build (headless too). Tools and tests
  // may run the game as another platform (11 Android, 8 iOS, 7 Windows editor, 0 macOS editor).
  static constexpr int kLinuxPlatformCode = 13;
  static int platformCode();
  static void SetPlatformCode(int code);
  // Tests run code as a debug or a release build would (-1: the build's own flag).
  static void SetDebugBuildForTests(int debug);
  static void Quit();
  static bool quitRequested();
};

}  // namespace glyph

// time.cpp: Time reads the current world's clock; the platform clocks; Application settings.
#include "engine/time.h"

#include <chrono>

#include "engine/backend.h"
#include "engine/world.h"

namespace glyph {

// Time holds no state of its own: each call reads or changes the clock of the current world, so a
// world must be current. WallClockSource measures the real time between frames, and Application
// keeps its settings in plain globals shared by the whole process, whichever world is current.
float Time::deltaTime() { return World::Current().clock().deltaTime; }
float Time::unscaledDeltaTime() { return World::Current().clock().unscaledDeltaTime; }
double Time::time() { return World::Current().clock().time; }
double Time::unscaledTime() { return World::Current().clock().unscaledTime; }
float Time::fixedDeltaTime() { return World::Current().clock().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(World::Current().clock().fixedTime); }
float Time::timeScale() { return World::Current().clock().timeScale; }
void Time::SetTimeScale(float scale) {
  auto& c = World::Current().clock();
  // The clock stores the product: at normal speed 0.5, a scale of 1 is kept as 0.5, and
  // timeScale() returns that 0.5. Negative scales count as 0.
  c.timeScale = scale < 0 ? 0 : scale * c.normalSpeed;
}
void Time::SetNormalSpeed(float speed) {
  auto& c = World::Current().clock();
  // Divides the old speed out first to keep the requested scale: 0.5 stored at speed 0.5 means
  // scale 1, so a new speed of 0.8 stores 0.8. A stopped clock stays at 0.
  const float scale = c.normalSpeed > 0 ? c.timeScale / c.normalSpeed : c.timeScale;
  c.normalSpeed = speed > 0 ? speed : 1;
  c.timeScale = scale * c.normalSpeed;
}
float Time::normalSpeed() { return World::Current().clock().normalSpeed; }
int64_t Time::frameCount() { return World::Current().clock().frameCount; }
bool Time::inFixedStep() { return World::Current().clock().inFixedStep; }
float Time::fixedInterpolation() {
  const auto& c = World::Current().clock();
  // With 0.005 left over and steps of 0.02 this gives 0.25.
  return static_cast<float>(c.accumulator / c.fixedDeltaTime);
}

double WallClockSource::NextFrameSeconds() {
  int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now().time_since_epoch()).count();
  // A negative last_ marks the first call, which has nothing to measure from.
  double seconds = last_ < 0 ? 0.0 : (now - last_) / 1e9;
  last_ = now;
  return seconds;
}

namespace {
int g_targetFrameRate = -1;
bool g_quit = false;
int g_platformCode = Application::kLinuxPlatformCode;
int g_debugOverride = -1;
}  // namespace

int Application::targetFrameRate() { return g_targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { g_targetFrameRate = fps; }
const char* Application::platform() {
  // HasCurrent is asked first because this may be called while no world exists.
  return World::HasCurrent() && World::Current().backend().headless() ? "Headless" : "LinuxPlayer";
}
int Application::platformCode() { return g_platformCode; }
void Application::SetPlatformCode(int code) { g_platformCode = code; }
void Application::SetDebugBuildForTests(int debug) { g_debugOverride = debug; }
bool Application::isDebugBuild() {
  // 0 forces release and a positive value debug; a negative one falls through to the build's
  // NDEBUG setting.
  if (g_debugOverride >= 0) return g_debugOverride != 0;
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}
// Only raises a flag; stopping is up to whoever reads quitRequested().
void Application::Quit() { g_quit = true; }
bool Application::quitRequested() { return g_quit; }

}  // namespace glyph

// The desktop back end without a display: a clear error, not a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/backend.h"
#include "engine/draw_list.h"

#if defined(__SANITIZE_ADDRESS__)
#define GLYPH_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLYPH_WITH_ASAN 1
#endif
#endif

#ifdef GLYPH_WITH_ASAN
#include <sanitizer/lsan_interface.h>
// The offscreen driver loads and unloads the system's GL libraries, whose own allocations the leak
// checker then reports from unknown modules; what our code allocates is still checked elsewhere.
struct SystemLibrariesLeakCheckOff {
  SystemLibrariesLeakCheckOff() { __lsan_disable(); }
  ~SystemLibrariesLeakCheckOff() { __lsan_enable(); }
};
#else
struct SystemLibrariesLeakCheckOff {};
#endif

namespace glyph {
namespace {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnv() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SdlBackendTest, NoDisplayIsAClearError) {
  ScopedEnv driver("SDL_VIDEODRIVER", "x11");
  ScopedEnv display("DISPLAY", ":9876");  // no X server there
  auto backend = MakeSdlBackend({});
  ASSERT_FALSE(backend.ok());
  EXPECT_NE(backend.message().find("cannot open a display"), std::string::npos) << backend.message();
}

TEST(SdlBackendTest, NoDisplayServerAtAllIsNoDisplayEither) {
  // With neither an X nor a Wayland display SDL would start its offscreen driver: a window nobody
  // sees, and the game would never fall back to its headless demo.
  ScopedEnv driver("SDL_VIDEODRIVER", "");
  unsetenv("SDL_VIDEODRIVER");
  ScopedEnv display("DISPLAY", "");
  unsetenv("DISPLAY");
  ScopedEnv wayland("WAYLAND_DISPLAY", "");
  unsetenv("WAYLAND_DISPLAY");
  auto backend = MakeSdlBackend({});
  ASSERT_FALSE(backend.ok());
  EXPECT_NE(backend.message().find("cannot open a display"), std::string::npos) << backend.message();
}

TEST(SdlBackendTest, AnOffscreenDriverAskedForByNameStillOpens) {
  [[maybe_unused]] SystemLibrariesLeakCheckOff quiet;
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  auto backend = MakeSdlBackend({});
  ASSERT_TRUE(backend.ok()) << backend.message();
  EXPECT_FALSE((*backend)->headless());
}

// A static screen is painted once: a frame like the one shown is skipped, a changed one painted.
TEST(SdlBackendTest, AFrameThatChangedNothingIsNotPaintedAgain) {
  [[maybe_unused]] SystemLibrariesLeakCheckOff quiet;
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  auto backend = MakeSdlBackend({.audio = false});
  ASSERT_TRUE(backend.ok()) << backend.message();
  Backend& window = **backend;
  DrawList frame;
  frame.FillRect({100, 100, 200, 80}, {0.2f, 0.6f, 1, 1});
  window.Present(frame);
  window.Present(frame);
  window.Present(frame);
  EXPECT_EQ(window.paintedFrames(), 1);
  frame.commands[0].vertices[0].position.x += 4;
  window.Present(frame);
  EXPECT_EQ(window.paintedFrames(), 2);
}

}  // namespace
}  // namespace glyph

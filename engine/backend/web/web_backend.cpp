// web_backend.cpp: the page's canvas as the game's window. The frame is painted in memory by the
// web painter and put into the canvas whole; the canvas's mouse and first touch are the pointer
// (more fingers are not more pointers), the page's keys the keyboard, its visibility the focus.
// Sound: the mixer is pulled as real time passes (the song clock stays the audio clock) and its
// blocks are handed to the page's Web Audio (web/shell/audio.js) once a tap has allowed it.
// The loop yields to the browser in Throttle (emscripten_sleep: the build uses Asyncify).
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/backend/software/raster.h"
#include "engine/backend/web/web_painter.h"
#include "engine/input.h"

namespace glyph {
namespace {

constexpr const char* kCanvas = "#canvas";

// The frame's RGBA pixels into the canvas (copied out of the module's shared memory first).
EM_JS(void, glyph_put_frame, (const uint8_t* pixels, int width, int height), {
  const canvas = document.getElementById('canvas');
  if (!canvas) return;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const context = canvas.getContext('2d');
  const bytes = new Uint8ClampedArray(width * height * 4);
  bytes.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
  context.putImageData(new ImageData(bytes, width, height), 0, 0);
});

// One block of interleaved stereo samples for the page's audio queue (dropped before it starts).
EM_JS(void, glyph_queue_audio, (const float* samples, int frames, int rate), {
  if (typeof window !== 'undefined' && window.glyphrunAudio) window.glyphrunAudio.queue(HEAPF32, samples >> 2, frames, rate);
});

// The page's viewport in CSS pixels (0 before there is one).
EM_JS(double, glyph_viewport_width, (), { return typeof window !== 'undefined' ? window.innerWidth : 0; });
EM_JS(double, glyph_viewport_height, (), { return typeof window !== 'undefined' ? window.innerHeight : 0; });

EM_JS(void, glyph_toggle_fullscreen, (), {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(function () {});
});

KeyCode MapCode(const char* code) {
  const std::string c(code);
  if (c.size() == 6 && c.rfind("Digit", 0) == 0 && c[5] >= '0' && c[5] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c[5] - '0'));
  if (c.size() == 4 && c.rfind("Key", 0) == 0 && c[3] >= 'A' && c[3] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c[3] - 'A'));
  if (c.size() == 7 && c.rfind("Numpad", 0) == 0 && c[6] >= '1' && c[6] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (c[6] - '1'));
  if (c == "Space") return KeyCode::Space;
  if (c == "Enter" || c == "NumpadEnter") return KeyCode::Return;
  if (c == "Escape") return KeyCode::Escape;
  if (c == "Backspace") return KeyCode::Backspace;
  if (c == "Tab") return KeyCode::Tab;
  if (c == "ArrowLeft") return KeyCode::Left;
  if (c == "ArrowRight") return KeyCode::Right;
  if (c == "ArrowUp") return KeyCode::Up;
  if (c == "ArrowDown") return KeyCode::Down;
  if (c == "F12") return KeyCode::F12;
  if (c == "F11") return KeyCode::F11;
  if (c == "F10") return KeyCode::F10;
  return KeyCode::None;
}

// The sound card's part: the mixer is pulled in blocks of 1,024 frames as real time passes (as the
// headless device does, so the song clock behaves the same) and each block goes to the page.
class PageAudioDevice : public AudioDevice {
 public:
  bool real() const override { return true; }
  int sampleRate() const override { return kRate; }
  int bufferFrames() const override { return kBlock; }
  void Advance(double realSeconds) override {
    now_ += realSeconds;
    while (static_cast<double>(framesPulled_) / kRate <= now_) {
      AudioMixer::Instance().Mix(scratch_, kBlock, kRate, static_cast<double>(framesPulled_) / kRate);
      glyph_queue_audio(scratch_, kBlock, kRate);
      framesPulled_ += kBlock;
    }
  }
  double DeviceTime() const override { return now_; }

 private:
  static constexpr int kRate = 44100, kBlock = 1024;
  float scratch_[kBlock * 2] = {};
  double now_ = 0;
  int64_t framesPulled_ = 0;
};

// The frame takes the viewport's shape: 720 pixels along its short side (a desktop's 1280 × 720
// at 16:9, a phone's 720 × 1558 upright), so the layout follows the shape and the painting stays
// within the frame budget whatever the page's size. At most 4:1 either way.
void FrameForViewport(double cssWidth, double cssHeight, int& width, int& height) {
  if (!(cssWidth > 0) || !(cssHeight > 0)) return;  // no viewport yet: keep what there is
  constexpr double kShort = 720, kMostAspect = 4;
  const double aspect = std::clamp(cssWidth / cssHeight, 1 / kMostAspect, kMostAspect);
  width = static_cast<int>(std::lround(aspect >= 1 ? kShort * aspect : kShort));
  height = static_cast<int>(std::lround(aspect >= 1 ? kShort : kShort / aspect));
}

class WebBackend : public Backend {
 public:
  explicit WebBackend(const SdlOptions& o) : width_(o.width), height_(o.height) {
    next_ = std::chrono::steady_clock::now();
    FrameForViewport(glyph_viewport_width(), glyph_viewport_height(), width_, height_);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::Resize);
    emscripten_set_mousedown_callback(kCanvas, this, true, &WebBackend::Mouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::Mouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::Mouse);
    emscripten_set_wheel_callback(kCanvas, this, true, &WebBackend::Wheel);
    emscripten_set_touchstart_callback(kCanvas, this, true, &WebBackend::Touch);
    emscripten_set_touchmove_callback(kCanvas, this, true, &WebBackend::Touch);
    emscripten_set_touchend_callback(kCanvas, this, true, &WebBackend::Touch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, &WebBackend::Touch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::Key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::Key);
    emscripten_set_visibilitychange_callback(this, true, &WebBackend::Visibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::Focus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebBackend::Focus);
  }

  const char* name() const override { return "web"; }
  bool headless() const override { return false; }
  void PollEvents() override {}  // the page's callbacks queue their events as they come
  bool wantsFrame() const override { return true; }
  void Present(const DrawList& frame) override {
    painter_.Paint(frame, raster_);
    glyph_put_frame(raster_.data(), raster_.width(), raster_.height());
    ++painted_;
  }
  Status SaveScreenshot(const DrawList& frame, const std::filesystem::path& png) override {
    return PaintToPng(frame, png);
  }
  TimeSource& clock() override { return clock_; }
  AudioDevice& audio() override { return audio_; }
  Vec2 screenSize() const override { return {float(width_), float(height_)}; }
  int64_t paintedFrames() const override { return painted_; }
  // The browser runs between frames: the loop sleeps (and so yields) what is left of the frame.
  void Throttle(int targetFrameRate) override {
    using namespace std::chrono;
    auto now = steady_clock::now();
    const auto period = duration_cast<steady_clock::duration>(duration<double>(1.0 / std::max(1, targetFrameRate)));
    if (next_ + period < now) next_ = now;
    next_ += period;
    const double ms = duration<double, std::milli>(next_ - now).count();
    emscripten_sleep(static_cast<unsigned>(std::max(0.0, ms)));
  }

 private:
  // CSS pixels of the canvas to the frame's pixels.
  Vec2 ToFrame(double cssX, double cssY) const {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    const double sx = w > 0 ? width_ / w : 1, sy = h > 0 ? height_ / h : 1;
    return {static_cast<float>(cssX * sx), static_cast<float>(cssY * sy)};
  }

  static EM_BOOL Mouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const Vec2 at = self->ToFrame(e->targetX, e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
      self->mouseDown_ = true;
      Input::QueuePointerMove(at, 0);
      Input::QueuePointerDown(at, 0);
      return EM_TRUE;
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
      if (!self->mouseDown_) return EM_FALSE;
      self->mouseDown_ = false;
      Input::QueuePointerUp(at, 0);
      return EM_TRUE;
    }
    Input::QueuePointerMove(at, 0);
    return EM_FALSE;
  }

  // A phone turned over, a window resized: the next frame is painted at the new shape.
  static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    FrameForViewport(glyph_viewport_width(), glyph_viewport_height(), self->width_, self->height_);
    return EM_FALSE;
  }

  static EM_BOOL Wheel(int, const EmscriptenWheelEvent* e, void*) {
    // A wheel's line is one notch; pixels count a notch each 100.
    const double notches = e->deltaMode == DOM_DELTA_PIXEL ? e->deltaY / 100.0 : e->deltaY;
    Input::QueueScroll(static_cast<float>(-notches));
    return EM_TRUE;
  }

  // The first finger down is the pointer until it lifts; the others are ignored.
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<WebBackend*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const Vec2 at = self->ToFrame(t.targetX, t.targetY);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART && self->finger_ < 0) {
        self->finger_ = static_cast<long>(t.identifier);
        Input::QueuePointerMove(at, 0);
        Input::QueuePointerDown(at, 0);
      } else if (static_cast<long>(t.identifier) == self->finger_) {
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
          Input::QueuePointerMove(at, 0);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
          Input::QueuePointerUp(at, 0);
          self->finger_ = -1;
        }
      }
    }
    return EM_TRUE;  // no mouse events made up from the touch
  }

  static EM_BOOL Key(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_FALSE;
    const bool f11 = std::strcmp(e->code, "F11") == 0;
    const bool altEnter = e->altKey && (std::strcmp(e->code, "Enter") == 0 || std::strcmp(e->code, "NumpadEnter") == 0);
    if (f11 || altEnter) {  // the fullscreen switch, as on the desktop
      if (type == EMSCRIPTEN_EVENT_KEYDOWN) glyph_toggle_fullscreen();
      return EM_TRUE;
    }
    const KeyCode k = MapCode(e->code);
    if (k == KeyCode::None) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) Input::QueueKeyDown(k);
    else Input::QueueKeyUp(k);
    return EM_TRUE;
  }

  void Background(bool away) {
    if (away == background_) return;
    background_ = away;
    Input::QueueAppPause(away);
  }
  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebBackend*>(user)->Background(e->hidden != 0);
    return EM_FALSE;
  }
  static EM_BOOL Focus(int type, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebBackend*>(user)->Background(type == EMSCRIPTEN_EVENT_BLUR);
    return EM_FALSE;
  }

  int width_, height_;
  WallClockSource clock_;
  PageAudioDevice audio_;
  WebPainter painter_;
  Raster raster_;
  int64_t painted_ = 0;
  bool mouseDown_ = false, background_ = false;
  long finger_ = -1;
  std::chrono::steady_clock::time_point next_;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend(const SdlOptions& options) { return std::make_unique<WebBackend>(options); }

}  // namespace glyph

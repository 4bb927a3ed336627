// sdl_backend.cpp: the desktop back end: an SDL2 window with a 1280×720 logical screen (pointer
// positions arrive in canvas pixels whatever the window's size), events into Input's queue, the
// wall clock with a frame-rate throttle, the sound card (or a simulated clock without one) and
// screenshots read back from the window.
#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <thread>

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/backend/headless/simulated_audio_device.h"
#include "engine/backend/sdl/sdl_audio_device.h"
#include "engine/backend/sdl/sdl_painter.h"
#include "engine/backend/sdl/software_painter.h"
#include "engine/backend/sdl/window_manager_check.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/textures.h"

namespace glyph {
namespace {

KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_F12: return KeyCode::F12;
    case SDLK_F11: return KeyCode::F11;
    case SDLK_F10: return KeyCode::F10;
    default: return KeyCode::None;
  }
}

class SdlBackend : public Backend {
 public:
  SdlBackend(const SdlOptions& o, SDL_Window* w, SDL_Renderer* r) : options_(o), window_(w), renderer_(r) {
    SDL_RendererInfo info{};
    // SDL's own software renderer fills triangles slowly: without an accelerated renderer the
    // frame is painted in memory by the software painter and copied to the window whole.
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
      frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, o.width, o.height);
    if (frameTexture_) softwarePainter_ = std::make_unique<SoftwarePainter>();
    else painter_ = std::make_unique<SdlPainter>(renderer_);
    next_ = std::chrono::steady_clock::now();
  }
  ~SdlBackend() override {
    audio_.reset();
    painter_.reset();
    softwarePainter_.reset();
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | (audioStarted_ ? SDL_INIT_AUDIO : 0));
  }

  void StartAudio() {
    static bool told = false;
    std::string why = "sound is switched off";
    if (options_.audio) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        audioStarted_ = true;
        audio_ = SdlAudioDevice::Open(why);
      } else {
        why = SDL_GetError();
      }
    }
    if (!audio_) {
      audio_ = std::make_unique<SimulatedAudioDevice>();
      if (!told) Log::Info("no audio device: playing on a simulated audio clock (" + why + ")");
      told = true;
    }
  }

  const char* name() const override { return "sdl"; }
  bool headless() const override { return false; }
  // While the screen stays still, the frame is built and looked at only every few steps (the logic
  // still runs every step); any input, or a frame that changed, brings back every step at once.
  bool wantsFrame() const override { return unchanged_ < kSettleFrames || sinceLook_ + 1 >= kIdleLookEvery; }
  TimeSource& clock() override { return clock_; }
  AudioDevice& audio() override { return *audio_; }
  Vec2 screenSize() const override { return {static_cast<float>(options_.width), static_cast<float>(options_.height)}; }

  void PollEvents() override {
    SDL_Event e;
    if (unchanged_ >= kSettleFrames) ++sinceLook_;
    while (SDL_PollEvent(&e)) {
      if (e.type != SDL_AUDIODEVICEADDED && e.type != SDL_AUDIODEVICEREMOVED) unchanged_ = 0;
      switch (e.type) {
        case SDL_QUIT: Input::Queue({InputEvent::Type::Quit}); break;
        case SDL_WINDOWEVENT:
          repaint_ = true;  // exposed, resized, restored: paint anew
          Window(e.window);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          Input::Queue({e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp, 0,
                        {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}});
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          Input::QueuePointerMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, 0);
          break;
        case SDL_MOUSEWHEEL: {
          const float y = static_cast<float>(e.wheel.y);
          Input::QueueScroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: Finger(e.tfinger, e.type); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (e.key.repeat) break;
          // F11 and Alt+Enter are the desktop's fullscreen switch, not the game's keys.
          const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
          if (e.key.keysym.sym == SDLK_F11 ||
              (alt && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))) {
            if (e.type == SDL_KEYDOWN) ToggleFullscreen();
            break;
          }
          KeyCode k = MapKey(e.key.keysym.sym);
          if (k == KeyCode::None) break;
          if (e.type == SDL_KEYDOWN) Input::QueueKeyDown(k);
          else Input::QueueKeyUp(k);
          break;
        }
        default: break;
      }
    }
  }

  // The picture keeps its 1280x720 logical size: fullscreen letterboxes it as a resize does.
  // Without a window manager nobody answers the fullscreen request (the window would keep its
  // place while the picture is laid out for the whole screen, shifted and cut): the window then
  // covers the screen itself, unframed, and goes back to its place and size.
  void ToggleFullscreen() {
    repaint_ = true;
    if (coverWhole_) {
      coverWhole_ = false;
      SDL_SetWindowBordered(window_, SDL_TRUE);
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
      return;
    }
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_Rect screen{};
    if (!full && !WindowManagerRuns(window_) && SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) == 0) {
      SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
      SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
      coverWhole_ = true;
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, screen.x, screen.y);
      SDL_SetWindowSize(window_, screen.w, screen.h);
      return;
    }
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  // Losing the focus or being minimised is the desktop's "the app went to the background".
  void Window(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
      case SDL_WINDOWEVENT_MINIMIZED:
        if (!background_) Input::QueueAppPause(true);
        background_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
      case SDL_WINDOWEVENT_RESTORED:
        if (background_) Input::QueueAppPause(false);
        background_ = false;
        break;
      default: break;
    }
  }

  // A frame that paints exactly what the window already shows is not painted again (a static
  // screen then costs its logic and this check, not a paint): the window keeps its last picture.
  // Exposing, resizing or restoring the window paints the next frame whatever it holds.
  void Present(const DrawList& frame) override {
    const uint64_t print = Fingerprint(frame);
    sinceLook_ = 0;
    if (shown_ && print == shownPrint_ && !repaint_) {
      ++unchanged_;
      return;
    }
    unchanged_ = 0;
    Paint(frame);
    SDL_RenderPresent(renderer_);
    shown_ = true;
    shownPrint_ = print;
    repaint_ = false;
    ++painted_;
  }
  int64_t paintedFrames() const override { return painted_; }

  Status SaveScreenshot(const DrawList& frame, const std::filesystem::path& png) override {
    Paint(frame);
    // Read the whole output, not only the logical viewport.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
    std::string why = read != 0 ? SDL_GetError() : "";
    SDL_RenderSetLogicalSize(renderer_, options_.width, options_.height);
    SDL_RenderPresent(renderer_);
    repaint_ = true;  // the read-back changed the renderer's state: the next frame paints
    if (read != 0) return MakeError("screenshot: cannot read the window: " + why);
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    auto encoded = EncodePng(w, h, pixels.data());
    if (!encoded) return encoded.error();
    return WriteFileAtomic(png, *encoded);
  }

  void Throttle(int targetFrameRate) override {
    if (targetFrameRate <= 0) return;
    auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
    auto now = std::chrono::steady_clock::now();
    if (next_ + period < now) next_ = now;  // far behind: do not race to catch up
    next_ += period;
    if (next_ > now) std::this_thread::sleep_until(next_);
  }

 private:
  void Paint(const DrawList& frame) {
    if (softwarePainter_) {
      // Only the part that differs from the frame painted last is painted again and sent on: a
      // screen that moves a little (a spinning disc, an obstacle tumbling beside a panel) costs
      // what moves.
      std::vector<PixelRect> parts;
      if (rasterHolds_) {
        parts = softwarePainter_->PaintChanges(rasterFrame_, frame, raster_);
      } else {
        softwarePainter_->Paint(frame, raster_);
        parts = {{0, 0, raster_.width(), raster_.height()}};
      }
      rasterFrame_ = frame;
      rasterHolds_ = true;
      for (PixelRect part : parts) {
        part.x1 = std::min(part.x1, std::min(raster_.width(), options_.width));
        part.y1 = std::min(part.y1, std::min(raster_.height(), options_.height));
        if (part.empty()) continue;
        SDL_Rect changed{part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0};
        const uint8_t* first = raster_.data() + (static_cast<size_t>(part.y0) * raster_.width() + part.x0) * 4;
        SDL_UpdateTexture(frameTexture_, &changed, first, raster_.width() * 4);
      }
      SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
      SDL_RenderClear(renderer_);  // the letterbox bars
      SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
      return;
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    float sx = static_cast<float>(ow) / options_.width, sy = static_cast<float>(oh) / options_.height;
    painter_->SetTextScale(std::min(sx, sy));
    painter_->Paint(frame);
  }

  void Finger(const SDL_TouchFingerEvent& f, Uint32 type) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(renderer_, static_cast<int>(f.x * ww), static_cast<int>(f.y * wh), &lx, &ly);
    Vec2 p{lx, ly};
    int id;
    if (type == SDL_FINGERDOWN) {
      id = 0;  // the lowest free pointer id: the first finger is pointer 0, like the mouse
      while (true) {
        bool used = false;
        for (auto& [k, v] : fingers_) used |= v == id;
        if (!used) break;
        ++id;
      }
      fingers_[f.fingerId] = id;
      Input::QueuePointerDown(p, id);
      return;
    }
    auto it = fingers_.find(f.fingerId);
    if (it == fingers_.end()) return;
    id = it->second;
    if (type == SDL_FINGERMOTION) {
      Input::QueuePointerMove(p, id);
    } else {
      Input::QueuePointerUp(p, id);
      fingers_.erase(it);
    }
  }

  SdlOptions options_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlPainter> painter_;              // an accelerated renderer
  std::unique_ptr<SoftwarePainter> softwarePainter_;  // or SDL's software renderer: painted in memory
  Raster raster_;
  DrawList rasterFrame_;      // the frame the raster (and the frame texture) holds
  bool rasterHolds_ = false;  // once the first frame is painted
  SDL_Texture* frameTexture_ = nullptr;
  std::unique_ptr<AudioDevice> audio_;
  bool audioStarted_ = false;
  WallClockSource clock_;
  std::map<SDL_FingerID, int> fingers_;
  bool background_ = false;  // the last app pause notice said the app is in the background
  bool coverWhole_ = false;  // fullscreen done by hand (no window manager): the window covers the screen
  SDL_Rect windowed_{};      // its place and size before
  std::chrono::steady_clock::time_point next_;
  bool shown_ = false;        // a frame has been painted
  uint64_t shownPrint_ = 0;   // the fingerprint of the frame the window shows
  bool repaint_ = false;      // the window must be painted at the next frame
  int64_t painted_ = 0;
  // A still screen: after kSettleFrames unchanged frames, one frame in kIdleLookEvery is built.
  static constexpr int kSettleFrames = 30;
  static constexpr int kIdleLookEvery = 6;
  int unchanged_ = 0;   // frames in a row that showed nothing new
  int sinceLook_ = 0;   // steps since a frame was last built while still
};

}  // namespace

namespace {
// Whether SDL's accelerated renderer draws with the processor after all: an OpenGL driver that
// names itself a software rasteriser. `name` gets the driver's name.
bool RasterisesOnTheProcessor(SDL_Renderer* renderer, std::string& name) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  if (info.flags & SDL_RENDERER_SOFTWARE) return false;  // painted by our own painter anyway
  const std::string driver = info.name ? info.name : "";
  if (driver.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(GL_RENDERER) : nullptr;
  if (!text) return false;
  name = reinterpret_cast<const char*>(text);
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* soft : {"llvmpipe", "softpipe", "software rasterizer", "swrast", "swiftshader", "lavapipe"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}
}  // namespace

Result<std::unique_ptr<Backend>> MakeSdlBackend(const SdlOptions& options) {
  // With no display server named at all and no driver asked for, there is nothing to try (and
  // SDL's probing would only print warnings of its own before it gives up).
  const char* x11 = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const char* requested = SDL_getenv("SDL_VIDEODRIVER");
  if ((!x11 || !*x11) && (!wayland || !*wayland) && (!requested || !*requested))
    return MakeError("cannot open a display: no display server (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    return MakeError(std::string("cannot open a display: ") + SDL_GetError());
  // Where no display server answers, SDL falls back to drivers that draw nowhere a person can see
  // ("offscreen", "dummy"): that is no display, unless SDL_VIDEODRIVER asked for one of them.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const std::string chosen = driver ? driver : "";
  if ((chosen == "offscreen" || chosen == "dummy" || chosen == "evdev") && !(asked && chosen == asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return MakeError("cannot open a display: no display server (only SDL's " + chosen + " video driver started)");
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        options.width, options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return MakeError("cannot open a window: " + why);
  }
  Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = nullptr;
  if (options.painter != WindowPainter::Own) {
    renderer = SDL_CreateRenderer(window, -1, flags);
    std::string rasteriser;
    if (renderer && options.painter == WindowPainter::Automatic && RasterisesOnTheProcessor(renderer, rasteriser)) {
      Log::Info("The window is painted by the game's own painter: the accelerated renderer is " + rasteriser +
                ", a rasteriser on the processor (glyphrun play --renderer accelerated takes it all the same)");
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  if (!renderer) {
    // The picture goes to the window's own surface (shared memory with the X server), not through
    // an accelerated renderer SDL would otherwise put under that surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return MakeError("cannot make a renderer for the window: " + why);
  }
  SDL_RenderSetLogicalSize(renderer, options.width, options.height);
  if (!options.icon.empty()) {
    if (auto icon = LoadPng(options.icon)) {
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->rgba.data(), icon->width, icon->height, 32,
                                                                icon->width * 4, SDL_PIXELFORMAT_RGBA32);
      if (surface) {
        SDL_SetWindowIcon(window, surface);  // SDL copies the pixels
        SDL_FreeSurface(surface);
      }
    } else {
      Log::Warning("no window icon: " + icon.message());
    }
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  Log::Info(std::string("window: ") + SDL_GetCurrentVideoDriver() + " video, " + (info.name ? info.name : "?") + " renderer");
  auto backend = std::make_unique<SdlBackend>(options, window, renderer);
  backend->StartAudio();
  return std::unique_ptr<Backend>(std::move(backend));
}

}  // namespace glyph

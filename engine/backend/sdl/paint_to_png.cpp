// paint_to_png.cpp: paints a draw list with SDL's software renderer on a surface (no display
// needed) and writes it as a PNG, atomically. Both back ends' screenshots come through here.
#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

#include "engine/backend.h"
#include "engine/backend/sdl/sdl_painter.h"
#include "engine/files.h"
#include "engine/textures.h"

namespace glyph {
namespace {
// One software surface kept between screenshots (fonts and cached texts stay warm).
struct SoftwareCanvas {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<SdlPainter> painter;
  int width = 0, height = 0;
  void Release() {
    painter.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
  }
};
std::mutex g_mutex;
SoftwareCanvas* g_canvas = new SoftwareCanvas;  // lives for the process
}  // namespace

Result<std::vector<uint8_t>> PaintToPixels(const DrawList& frame, int& width, int& height) {
  std::lock_guard lock(g_mutex);
  width = static_cast<int>(frame.size.x + 0.5f);
  height = static_cast<int>(frame.size.y + 0.5f);
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return MakeError("screenshot: bad frame size");
  SoftwareCanvas& c = *g_canvas;
  if (c.width != width || c.height != height || !c.renderer) {
    c.Release();
    c.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!c.surface) return MakeError(std::string("screenshot: no surface: ") + SDL_GetError());
    c.renderer = SDL_CreateSoftwareRenderer(c.surface);
    if (!c.renderer) {
      c.Release();
      return MakeError(std::string("screenshot: no software renderer: ") + SDL_GetError());
    }
    c.painter = std::make_unique<SdlPainter>(c.renderer);
    c.width = width;
    c.height = height;
  }
  c.painter->Paint(frame);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  if (SDL_RenderReadPixels(c.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), width * 4) != 0)
    return MakeError(std::string("screenshot: cannot read pixels: ") + SDL_GetError());
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the picture is opaque
  return pixels;
}

Status PaintToPng(const DrawList& frame, const std::filesystem::path& png) {
  int w = 0, h = 0;
  auto pixels = PaintToPixels(frame, w, h);
  if (!pixels) return pixels.error();
  auto encoded = EncodePng(w, h, pixels->data());
  if (!encoded) return encoded.error();
  return WriteFileAtomic(png, *encoded);
}

}  // namespace glyph

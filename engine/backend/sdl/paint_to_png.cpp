// paint_to_png.cpp: paints a draw list with the software painter in memory (no display needed)
// and writes it as a PNG, atomically. Both back ends' screenshots without a window come through here.
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/backend.h"
#include "engine/backend/sdl/sdl_painter.h"
#include "engine/backend/sdl/software_painter.h"
#include "engine/files.h"
#include "engine/textures.h"

namespace glyph {
namespace {
// One picture and painter kept between screenshots (fonts and cached texts stay warm).
struct SoftwareCanvas {
  Raster raster;
  SoftwarePainter painter;
};
std::mutex g_mutex;
SoftwareCanvas* g_canvas = new SoftwareCanvas;  // lives for the process
}  // namespace

Status PaintToPixels(const DrawList& frame, std::vector<uint8_t>& pixels, int& width, int& height) {
  std::lock_guard lock(g_mutex);
  width = static_cast<int>(frame.size.x + 0.5f);
  height = static_cast<int>(frame.size.y + 0.5f);
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return MakeError("screenshot: bad frame size");
  SoftwareCanvas& c = *g_canvas;
  c.painter.Paint(frame, c.raster);
  // Every pixel is opaque already: the picture is cleared opaque and blending keeps it so.
  pixels.resize(static_cast<size_t>(width) * height * 4);
  std::memcpy(pixels.data(), c.raster.data(), pixels.size());
  return {};
}

Result<std::vector<uint8_t>> PaintToPixels(const DrawList& frame, int& width, int& height) {
  std::vector<uint8_t> pixels;
  if (Status s = PaintToPixels(frame, pixels, width, height); !s) return s.error();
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

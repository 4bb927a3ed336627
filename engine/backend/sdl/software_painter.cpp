// software_painter.cpp: draw lists onto a raster: triangles with the store's textures, cached texts.
#include "engine/backend/sdl/software_painter.h"

#include <cmath>
#include <utility>

#include "engine/backend/software/draw_list_paint.h"
#include "engine/textures.h"

namespace glyph {

// Paints draw lists into a memory raster, either whole or in the rectangles where two lists
// differ. The shared draw-list code walks the commands and calls back here for texts, to draw them
// or to learn their bounds. Both callbacks go through one mask cache, so measuring a changed text
// also renders it for the drawing that follows.
void SoftwarePainter::Paint(const DrawList& frame, Raster& raster) {
  PaintDrawList(frame, raster, [this](const DrawCommand& c, Raster& r) { DrawText(c, r); });
}

std::vector<PixelRect> SoftwarePainter::PaintChanges(const DrawList& before, const DrawList& frame, Raster& raster) {
  const PixelRect whole{0, 0, static_cast<int>(frame.size.x + 0.5f), static_cast<int>(frame.size.y + 0.5f)};
  // A raster of another size cannot hold the earlier picture, so everything counts as changed.
  // Sizes round to whole pixels: 639.6 gives 640.
  const std::vector<PixelRect> changed =
      raster.width() == whole.x1 && raster.height() == whole.y1
          ? ChangedPixels(before, frame, [this](const DrawCommand& c) { return TextBounds(c); })
          : std::vector<PixelRect>{whole};
  if (changed.size() == 1 && changed.front() == whole) {
    Paint(frame, raster);
    return changed;
  }
  // With no changes the raster keeps its pixels and the result is empty.
  if (!changed.empty()) PaintDrawListParts(frame, raster, changed, [this](const DrawCommand& c, Raster& r) { DrawText(c, r); });
  return changed;
}

const SoftwarePainter::TextMask* SoftwarePainter::TextFor(const std::string& text, int pixels, bool bold) {
  const std::string key = TextKey(text, pixels, bold);
  if (const TextMask* m = texts_.Find(key)) return m;
  TTF_Font* font = fonts_.Get(pixels, bold);
  if (!font) return nullptr;
  SDL_Surface* surface = RenderWhiteText(font, text);
  if (!surface) return nullptr;
  TextMask mask;
  // In ARGB8888 alpha is the top byte of each 32-bit pixel, so 0x80FFFFFF >> 24 gives coverage
  // 128.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return nullptr;
  mask.width = argb->w;
  mask.height = argb->h;
  mask.coverage.resize(static_cast<size_t>(mask.width) * mask.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < mask.height; ++y) {
    // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond its width.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < mask.width; ++x) mask.coverage[static_cast<size_t>(y) * mask.width + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return &texts_.Add(key, std::move(mask));
}

namespace {

// The top left pixel of a text's mask: whole pixels keep glyph edges sharp.
std::pair<int, int> TextCorner(const DrawCommand& c, int maskWidth) {
  float x = c.position.x;
  // A 31 pixel mask centred at x = 100 starts at 84.5, which rounds to 85; right-aligned it starts
  // at 69.
  if (c.align == TextAlign::Center) x -= static_cast<float>(maskWidth) / 2;
  else if (c.align == TextAlign::Right) x -= static_cast<float>(maskWidth);
  return {static_cast<int>(std::round(x)), static_cast<int>(std::round(c.position.y))};
}

}  // namespace

void SoftwarePainter::DrawText(const DrawCommand& c, Raster& raster) {
  if (c.text.empty() || c.color.a <= 0) return;
  const int pixels = static_cast<int>(std::lround(c.size));
  if (pixels < 2 || pixels > 1024) return;
  const TextMask* m = TextFor(c.text, pixels, c.bold);
  if (!m) return;
  const auto [x, y] = TextCorner(c, m->width);
  raster.Mask(m->coverage.data(), m->width, m->height, m->width, x, y, c.color);
}

// The tests and the corner must match those in DrawText, or changed pixels would fall outside the
// repainted parts.
PixelRect SoftwarePainter::TextBounds(const DrawCommand& c) {
  if (c.text.empty() || c.color.a <= 0) return {};
  const int pixels = static_cast<int>(std::lround(c.size));
  if (pixels < 2 || pixels > 1024) return {};
  const TextMask* m = TextFor(c.text, pixels, c.bold);
  if (!m) return {};
  const auto [x, y] = TextCorner(c, m->width);
  return {x, y, x + m->width, y + m->height};
}

}  // namespace glyph

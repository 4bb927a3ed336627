// software_painter.cpp: draw lists onto a raster: triangles with the store's textures, cached texts.
#include "engine/backend/sdl/software_painter.h"

#include <cmath>

#include "engine/backend/software/draw_list_paint.h"
#include "engine/textures.h"

namespace glyph {

void SoftwarePainter::Paint(const DrawList& frame, Raster& raster) {
  PaintDrawList(frame, raster, [this](const DrawCommand& c, Raster& r) { DrawText(c, r); });
}

const SoftwarePainter::TextMask* SoftwarePainter::TextFor(const std::string& text, int pixels, bool bold) {
  const std::string key = TextKey(text, pixels, bold);
  if (const TextMask* m = texts_.Find(key)) return m;
  TTF_Font* font = fonts_.Get(pixels, bold);
  if (!font) return nullptr;
  SDL_Surface* surface = RenderWhiteText(font, text);
  if (!surface) return nullptr;
  TextMask mask;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return nullptr;
  mask.width = argb->w;
  mask.height = argb->h;
  mask.coverage.resize(static_cast<size_t>(mask.width) * mask.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < mask.height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
    for (int x = 0; x < mask.width; ++x) mask.coverage[static_cast<size_t>(y) * mask.width + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return &texts_.Add(key, std::move(mask));
}

void SoftwarePainter::DrawText(const DrawCommand& c, Raster& raster) {
  if (c.text.empty() || c.color.a <= 0) return;
  const int pixels = static_cast<int>(std::lround(c.size));
  if (pixels < 2 || pixels > 1024) return;
  const TextMask* m = TextFor(c.text, pixels, c.bold);
  if (!m) return;
  float x = c.position.x;
  if (c.align == TextAlign::Center) x -= static_cast<float>(m->width) / 2;
  else if (c.align == TextAlign::Right) x -= static_cast<float>(m->width);
  // Whole pixels keep glyph edges sharp.
  raster.Mask(m->coverage.data(), m->width, m->height, m->width, static_cast<int>(std::round(x)),
              static_cast<int>(std::round(c.position.y)), c.color);
}

}  // namespace glyph

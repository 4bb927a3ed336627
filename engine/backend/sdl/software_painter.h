// software_painter.h: paints a draw list on a Raster in memory: the picture of screenshots, and
// of a window that has no accelerated renderer. Triangles go to the raster (textures straight from
// the sprite store, repeating where coordinates pass 1); texts are rendered with SDL2_ttf once,
// kept as coverage masks in a bounded least-recently-used cache, and blended in their colour.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/text_fonts.h"
#include "engine/backend/software/draw_list_paint.h"
#include "engine/backend/software/raster.h"
#include "engine/draw_list.h"

namespace glyph {

struct TextureImage;

class SoftwarePainter {
 public:
  // Sizes the raster to the list, clears it to the list's colour and draws every command.
  void Paint(const DrawList& frame, Raster& raster);
  // Paints `frame` over a raster that holds `before` (painted by this painter) where the two
  // differ alone, or whole when they differ in size or shape; returns the parts painted.
  std::vector<PixelRect> PaintChanges(const DrawList& before, const DrawList& frame, Raster& raster);
  size_t cachedTexts() const { return texts_.size(); }
  static constexpr size_t kTextCacheLimit = 256;

 private:
  struct TextMask {
    std::vector<uint8_t> coverage;  // one byte a pixel
    int width = 0, height = 0;
  };
  void DrawText(const DrawCommand& c, Raster& raster);
  PixelRect TextBounds(const DrawCommand& c);  // where DrawText puts it
  const TextMask* TextFor(const std::string& text, int pixels, bool bold);

  FontShelf fonts_;
  LruCache<TextMask> texts_{kTextCacheLimit};
};

}  // namespace glyph

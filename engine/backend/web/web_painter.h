// web_painter.h: paints a draw list on a Raster in memory for the page's canvas: triangles through
// the engine's raster (textures from the sprite store), texts as coverage masks made with
// stb_truetype and kept in a bounded least-recently-used cache.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backend/software/raster.h"
#include "engine/draw_list.h"
#include "engine/lru_cache.h"

namespace glyph {

struct TextureImage;

class WebPainter {
 public:
  void Paint(const DrawList& frame, Raster& raster);
  static constexpr size_t kTextCacheLimit = 256;

 private:
  struct TextMask {
    std::vector<uint8_t> coverage;  // one byte a pixel
    int width = 0, height = 0;
  };
  void DrawText(const DrawCommand& c, Raster& raster);
  const TextMask* TextFor(const std::string& text, int pixels, bool bold);

  LruCache<TextMask> texts_{kTextCacheLimit};
};

}  // namespace glyph

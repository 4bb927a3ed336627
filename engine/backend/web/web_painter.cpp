// web_painter.cpp: draw lists onto a raster, texts rasterised with stb_truetype.
#include "engine/backend/web/web_painter.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/web/web_fonts.h"
#include "engine/backend/software/draw_list_paint.h"
#include "engine/text_metrics.h"
#include "engine/textures.h"

namespace glyph {

// Paints a draw list, with each text command handed back to DrawText. That asks TextFor for a
// coverage mask, laid out and rasterised on a cache miss, then blends it in the command's colour.
// Colour and alignment apply only at that last step, so texts differing just in those share one
// mask. The mask pointer leads into the cache and is used before another text can be added.
void WebPainter::Paint(const DrawList& frame, Raster& raster) {
  PaintDrawList(frame, raster, [this](const DrawCommand& c, Raster& r) { DrawText(c, r); });
}

const WebPainter::TextMask* WebPainter::TextFor(const std::string& text, int pixels, bool bold) {
  const std::string key = TextKey(text, pixels, bold);
  if (const TextMask* cached = texts_.Find(key)) return cached;
  const stbtt_fontinfo* face = WebFont(bold);
  if (!face) return nullptr;
  const float scale = stbtt_ScaleForMappingEmToPixels(face, static_cast<float>(pixels));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(face, &ascent, &descent, &gap);
  const int lineHeight = static_cast<int>(std::ceil((ascent - descent) * scale));
  // stb_truetype gives descent as a negative number, so subtracting it adds the part below the
  // baseline.
  const int lineSkip = static_cast<int>(std::ceil((ascent - descent + gap) * scale));
  const float baseline = ascent * scale;

  // Lay out the glyphs first (pen positions per line), then draw them into one mask.
  struct Placed {
    int glyph;
    float x;
    int line;
  };
  std::vector<Placed> placed;
  int lines = 1;
  float pen = 0, widest = 0;
  int previous = 0;
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodePoint(text, i);
    if (cp == '\n') {
      widest = std::max(widest, pen);
      pen = 0;
      previous = 0;
      ++lines;
      continue;
    }
    const int glyph = stbtt_FindGlyphIndex(face, static_cast<int>(cp));
    // Zero means no left neighbour: at a line's start, or after a character the font lacks, whose
    // glyph index is 0.
    if (previous) pen += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(face, previous, glyph));
    placed.push_back({glyph, pen, lines - 1});
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(face, glyph, &advance, &bearing);
    pen += scale * static_cast<float>(advance);
    previous = glyph;
  }
  widest = std::max(widest, pen);
  TextMask mask;
  mask.width = std::max(1, static_cast<int>(std::ceil(widest)));
  // The line gap counts only between lines: with a height of 16 and a skip of 18, two lines take
  // 34 rows.
  mask.height = lineHeight + (lines - 1) * lineSkip;
  mask.coverage.assign(static_cast<size_t>(mask.width) * mask.height, 0);
  std::vector<uint8_t> glyphPixels;
  for (const Placed& p : placed) {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The fraction goes into the rasteriser and the whole part into `left`: a pen at 10.25 draws
    // with shift 0.25 from column 10.
    const float shift = p.x - std::floor(p.x);
    stbtt_GetGlyphBitmapBoxSubpixel(face, p.glyph, scale, scale, shift, 0, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A space has no pixels; its advance is already in the later pen positions.
    if (w <= 0 || h <= 0) continue;
    glyphPixels.assign(static_cast<size_t>(w) * h, 0);
    stbtt_MakeGlyphBitmapSubpixel(face, glyphPixels.data(), w, h, w, scale, scale, shift, 0, p.glyph);
    const int left = static_cast<int>(std::floor(p.x)) + x0;
    const int top = static_cast<int>(std::lround(baseline)) + y0 + p.line * lineSkip;
    for (int y = 0; y < h; ++y) {
      const int my = top + y;
      // Glyphs may reach past their advance or line box; what falls outside the mask is cut.
      if (my < 0 || my >= mask.height) continue;
      for (int x = 0; x < w; ++x) {
        const int mx = left + x;
        if (mx < 0 || mx >= mask.width) continue;
        uint8_t& to = mask.coverage[static_cast<size_t>(my) * mask.width + mx];
        // Overlapping glyphs add up and stop at 255, as 200 + 100 would otherwise wrap to 44.
        to = static_cast<uint8_t>(std::min(255, to + glyphPixels[static_cast<size_t>(y) * w + x]));
      }
    }
  }
  return &texts_.Add(key, std::move(mask));
}

void WebPainter::DrawText(const DrawCommand& c, Raster& raster) {
  if (c.text.empty() || c.color.a <= 0) return;
  const int pixels = static_cast<int>(std::lround(c.size));
  // Checked after rounding: 1.5 becomes 2 and is drawn, 1.4 becomes 1 and is skipped.
  if (pixels < 2 || pixels > 1024) return;
  const TextMask* m = TextFor(c.text, pixels, c.bold);
  if (!m) return;
  float x = c.position.x;
  // A mask 101 wide centred on 200 starts at 149.5, which rounds to 150 below.
  if (c.align == TextAlign::Center) x -= static_cast<float>(m->width) / 2;
  else if (c.align == TextAlign::Right) x -= static_cast<float>(m->width);
  raster.Mask(m->coverage.data(), m->width, m->height, m->width, static_cast<int>(std::round(x)),
              static_cast<int>(std::round(c.position.y)), c.color);
}

}  // namespace glyph

// text_width.cpp: TextWidth measured with stb_truetype on the shipped fonts: advances and kerning
// at the size asked, unhinted (SDL2_ttf's hinting can make a desktop width a pixel apart).
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/web/web_fonts.h"
#include "engine/text_metrics.h"

namespace glyph {

float TextWidth(std::string_view line, float fontSize, bool bold) {
  if (line.empty() || !(fontSize > 0)) return 0;
  const stbtt_fontinfo* face = WebFont(bold);
  if (!face) return 0.6f * fontSize * static_cast<float>(CharacterCount(line));  // no font: an average letter
  // The widest of the lines, as a text broken at '\n' is measured on the desktop.
  const float scale = stbtt_ScaleForMappingEmToPixels(face, std::min(fontSize, 1024.0f));
  float widest = 0, width = 0;
  int previous = 0;
  for (size_t i = 0; i < line.size();) {
    const uint32_t cp = NextCodePoint(line, i);
    if (cp == '\n') {
      widest = std::max(widest, std::ceil(width));
      width = 0;
      previous = 0;
      continue;
    }
    const int glyph = stbtt_FindGlyphIndex(face, static_cast<int>(cp));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(face, glyph, &advance, &bearing);
    if (previous) width += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(face, previous, glyph));
    width += scale * static_cast<float>(advance);
    previous = glyph;
  }
  return std::max(widest, std::ceil(width));
}

}  // namespace glyph

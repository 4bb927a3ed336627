// text_width.cpp: TextWidth measured with stb_truetype on the shipped fonts (the web build has no
// SDL2_ttf): advances and kerning at the size asked, unhinted.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "engine/font_files.h"
#include "engine/text_metrics.h"

namespace glyph {
namespace {

// The next code point of a UTF-8 line (a stray byte reads as itself).
uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  uint32_t cp = more == 3 ? b & 0x07u : more == 2 ? b & 0x0Fu : more == 1 ? b & 0x1Fu : b;
  while (more-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
    cp = cp << 6 | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return cp;
}

struct Face {
  stbtt_fontinfo info{};
  bool ready = false;
};

const Face* FaceFor(bool bold) {
  static std::once_flag once;
  static Face faces[2];
  std::call_once(once, [] {
    for (int i = 0; i < 2; ++i) {
      const std::string* bytes = FontBytes(i == 1);
      if (!bytes) continue;
      const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
      faces[i].ready = stbtt_InitFont(&faces[i].info, data, stbtt_GetFontOffsetForIndex(data, 0)) != 0;
    }
  });
  return faces[bold ? 1 : 0].ready ? &faces[bold ? 1 : 0] : nullptr;
}

}  // namespace

float TextWidth(std::string_view line, float fontSize, bool bold) {
  if (line.empty() || !(fontSize > 0)) return 0;
  const Face* face = FaceFor(bold);
  if (!face) return 0.6f * fontSize * static_cast<float>(CharacterCount(line));  // no font: an average letter
  // The widest of the lines, as SDL2_ttf measures a text broken at '\n'.
  const float scale = stbtt_ScaleForMappingEmToPixels(&face->info, std::min(fontSize, 1024.0f));
  float widest = 0, width = 0;
  int previous = 0;
  for (size_t i = 0; i < line.size();) {
    const uint32_t cp = NextCodePoint(line, i);
    if (cp == '\n') {
      widest = std::max(widest, width);
      width = 0;
      previous = 0;
      continue;
    }
    const int glyph = stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
    if (previous) width += scale * static_cast<float>(stbtt_GetGlyphKernAdvance(&face->info, previous, glyph));
    width += scale * static_cast<float>(advance);
    previous = glyph;
  }
  return std::max(widest, std::ceil(width));
}

}  // namespace glyph

// text_metrics.cpp: TextWidth measured with SDL2_ttf on the shipped fonts (the painters' own), with
// an estimate when the fonts cannot be had.
#include "engine/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/backend/sdl/text_fonts.h"

namespace glyph {

float TextWidth(std::string_view line, float fontSize, bool bold) {
  if (line.empty() || !(fontSize > 0)) return 0;
  const int pixels = static_cast<int>(std::lround(std::min(fontSize, 1024.0f)));
  static std::mutex mutex;
  static FontShelf shelf;
  std::lock_guard lock(mutex);
  if (TTF_Font* font = pixels >= 1 ? shelf.Get(pixels, bold) : nullptr) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, std::string(line).c_str(), &w, &h) == 0) return static_cast<float>(w) * fontSize / pixels;
  }
  return 0.6f * fontSize * static_cast<float>(CharacterCount(line));  // no font: an average letter
}

}  // namespace glyph

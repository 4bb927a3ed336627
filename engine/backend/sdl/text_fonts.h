// text_fonts.h: what both painters (the accelerated one and the software one) share for texts:
// SDL2_ttf started once, the shipped fonts' bytes, fonts opened by size and weight, a text
// rendered white (its coverage in alpha); their rendered texts are kept in an LruCache (engine/).
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <utility>

#include "engine/font_files.h"
#include "engine/lru_cache.h"
#include "engine/text_metrics.h"

namespace glyph {

// SDL2_ttf is started once per process; false (with a log line) when it cannot start.
bool EnsureTtf();

// Fonts by pixel size and weight, opened on first use.
class FontShelf {
 public:
  FontShelf() = default;
  ~FontShelf();
  FontShelf(const FontShelf&) = delete;
  FontShelf& operator=(const FontShelf&) = delete;
  // Null when SDL2_ttf or the font is missing.
  TTF_Font* Get(int pixels, bool bold);

 private:
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// The text in white, its coverage in the alpha channel, lines broken at '\n'; null on failure.
SDL_Surface* RenderWhiteText(TTF_Font* font, const std::string& text);

}  // namespace glyph

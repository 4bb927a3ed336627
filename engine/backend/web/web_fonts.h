// web_fonts.h: the shipped fonts opened with stb_truetype (the web build has no SDL2_ttf): what
// the measures of texts and the painter's text masks share.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

struct stbtt_fontinfo;

namespace glyph {

// The regular or bold face, opened once; null when its file is missing or unreadable.
const stbtt_fontinfo* WebFont(bool bold);
// The next code point of a UTF-8 line from byte `i` on (a stray byte reads as itself).
uint32_t NextCodePoint(std::string_view s, size_t& i);

}  // namespace glyph

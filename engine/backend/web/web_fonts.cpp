// web_fonts.cpp: stb_truetype compiled once, over the bytes of engine/font_files.h.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/backend/web/web_fonts.h"

#include <mutex>

#include "engine/font_files.h"

namespace glyph {

// Opens the regular and bold faces on the first call, under call_once so concurrent callers wait
// for it, and splits UTF-8 into code points for text layout. stb_truetype keeps a pointer into the
// font bytes instead of copying them, so those bytes must stay in place. A face that failed to
// open stays null for later calls.
const stbtt_fontinfo* WebFont(bool bold) {
  static std::once_flag once;
  static stbtt_fontinfo faces[2];
  static bool ready[2] = {false, false};
  std::call_once(once, [] {
    for (int i = 0; i < 2; ++i) {
      const std::string* bytes = FontBytes(i == 1);
      if (!bytes) continue;
      const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
      ready[i] = stbtt_InitFont(&faces[i], data, stbtt_GetFontOffsetForIndex(data, 0)) != 0;
    }
  });
  return ready[bold ? 1 : 0] ? &faces[bold ? 1 : 0] : nullptr;
}

uint32_t NextCodePoint(std::string_view s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i++]);
  int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  uint32_t cp = more == 3 ? b & 0x07u : more == 2 ? b & 0x0Fu : more == 1 ? b & 0x1Fu : b;
  // Stops early at the end of the text or at a byte that is no continuation, leaving that byte for
  // the next call. E2 82 AC gives 0x2, 0x82, then 0x20AC.
  while (more-- > 0 && i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
    cp = cp << 6 | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
  return cp;
}

}  // namespace glyph

// text_fonts.cpp: SDL2_ttf start-up, the shipped fonts, the font shelf and white texts.
#include "engine/backend/sdl/text_fonts.h"

#include <filesystem>
#include <mutex>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"

namespace glyph {

// Starts SDL2_ttf on first need, opens fonts from bytes in memory and renders white text with
// them. The shelf looks for an open font first and starts the library only on a miss. A failed
// start is remembered and not retried.
bool EnsureTtf() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] {
    ok = TTF_Init() == 0;
    if (!ok) Log::Error(std::string("text: SDL2_ttf cannot start: ") + TTF_GetError());
  });
  return ok;
}

FontShelf::~FontShelf() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* FontShelf::Get(int pixels, bool bold) {
  auto key = std::make_pair(pixels, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  if (!EnsureTtf()) return nullptr;
  const std::string* bytes = FontBytes(bold);
  if (!bytes) return nullptr;
  // Clearing closes fonts handed out earlier, so a pointer from Get must not be kept across
  // another call.
  if (fonts_.size() >= 48) {  // many sizes (texts scaled in perspective): start over
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    fonts_.clear();
  }
  // The 1 makes SDL2_ttf close the stream with the font; the bytes are not copied and must outlive
  // it.
  TTF_Font* font = TTF_OpenFontRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, pixels);
  if (!font) return nullptr;
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  fonts_[key] = font;
  return font;
}

SDL_Surface* RenderWhiteText(TTF_Font* font, const std::string& text) {
  const SDL_Color white{255, 255, 255, 255};
  return text.find('\n') == std::string::npos ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                                              : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, 0);
}


}  // namespace glyph

// logo.h: the game's logo, drawn in code: a ring around the grid of nine dots with a glyph
// stroked across them. The splash shows it; the window icon and the installed icon are made from it.
#pragma once

namespace glyph {

inline constexpr const char* kLogoSprite = "shell/logo";

// Registers the logo's painter with the sprite store (idempotent).
void RegisterLogo();

}  // namespace glyph

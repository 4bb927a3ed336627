// font_files.h: the game's fonts as bytes, for whichever rasteriser a back end draws texts with.
#pragma once
#include <string>

namespace glyph {

// The font's bytes (regular or bold) from the content folder's fonts/, read once; null when missing.
const std::string* FontBytes(bool bold);

}  // namespace glyph

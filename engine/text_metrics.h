// text_metrics.h: how wide a line of text is drawn in the game's font, and a line made to fit a
// width: cut at a whole character with an ellipsis, or drawn smaller. Measured with the fonts the
// painters draw with, so what fits here fits on screen; headless too (no window is needed).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace glyph {

// The drawn width of one line at a font size (in the same units as the size): each back end
// measures it with the fonts it paints with.
float TextWidth(std::string_view line, float fontSize, bool bold);
// The line whole when it fits `width`, else its longest start that fits with "…" after it.
std::string FitTextToWidth(std::string_view line, float width, float fontSize, bool bold);
// The text broken into lines at spaces so that each fits `width` (a word wider than the width
// keeps a line of its own); lines already broken at '\n' stay so.
std::string WrapTextToWidth(std::string_view text, float width, float fontSize, bool bold);
// The font size, at most `fontSize` and at least `smallest`, at which the line fits `width` (the
// least size a painter draws, by default: a line that must show whole never runs out of its place).
float FontSizeToFit(std::string_view line, float width, float fontSize, bool bold, float smallest = 2);
// A painter's cache key of one rendered text: the text, its pixel size and weight.
std::string TextKey(const std::string& text, int pixels, bool bold);
// The UTF-8 characters of a line (a stray byte counts as one).
size_t CharacterCount(std::string_view line);

}  // namespace glyph

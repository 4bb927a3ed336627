// text_metrics.cpp: lines fitted to a width, on top of the back end's TextWidth.
#include "engine/text_metrics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace glyph {
namespace {

// Where each UTF-8 character of the line starts (a stray byte counts as one).
std::vector<size_t> CharacterStarts(std::string_view s) {
  std::vector<size_t> starts;
  // UTF-8 continuation bytes have the form 10xxxxxx, so the mask leaves 0x80 just for them and
  // they are skipped: "é" is C3 A9 and gives one start.
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

}  // namespace

size_t CharacterCount(std::string_view line) { return CharacterStarts(line).size(); }

std::string FitTextToWidth(std::string_view line, float width, float fontSize, bool bold) {
  if (TextWidth(line, fontSize, bold) <= width) return std::string(line);
  static constexpr std::string_view kEllipsis = "\u2026";
  const std::vector<size_t> starts = CharacterStarts(line);
  // The most characters whose start and the ellipsis fit (widths grow with the characters kept).
  size_t lo = 0, hi = starts.size();
  while (lo < hi) {
    // Rounded up so that the range shrinks each time: with lo 0 and hi 1, rounding down would give
    // mid 0 and, when it fits, loop forever.
    const size_t mid = (lo + hi + 1) / 2;
    const std::string cut(line.substr(0, mid < starts.size() ? starts[mid] : line.size()));
    if (TextWidth(cut + std::string(kEllipsis), fontSize, bold) <= width) lo = mid;
    else hi = mid - 1;
  }
  std::string out(line.substr(0, lo < starts.size() ? starts[lo] : line.size()));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  // When not even one character fits, lo stays 0 and the ellipsis is returned alone, even if it is
  // wider than the width.
  return out + std::string(kEllipsis);
}

float FontSizeToFit(std::string_view line, float width, float fontSize, bool bold, float smallest) {
  const float w = TextWidth(line, fontSize, bold);
  if (w <= width || w <= 0) return fontSize;
  // A first guess by proportion: size 20 drawn 200 wide for a width of 150 gives 15. The loop then
  // steps down while the measured text is still too wide.
  float size = std::max(smallest, std::floor(fontSize * width / w));
  while (size > smallest && TextWidth(line, size, bold) > width) size -= 1;  // hinting is not linear
  // A step of 1 can pass a fractional limit: from 3 with a smallest of 2.5 it lands on 2, and is
  // raised back to 2.5.
  return std::max(size, smallest);
}

std::string WrapTextToWidth(std::string_view text, float width, float fontSize, bool bold) {
  std::string out, line;
  auto flush = [&] {
    out += (out.empty() ? "" : "\n") + line;
    line.clear();
  };
  size_t start = 0;
  // Words are added while the longer line fits: with room for five equal characters, "aa bb cc"
  // becomes "aa bb" and "cc". The test includes text.size() so that text ending in a separator
  // yields one last empty word and the loop still ends.
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string word(text.substr(start, end - start));
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && TextWidth(longer, fontSize, bold) > width) {
      flush();
      line = word;
    } else {
      line = longer;
    }
    if (end < text.size() && text[end] == '\n') flush();
    start = end + 1;
  }
  if (!line.empty()) flush();
  return out;
}

std::string TextKey(const std::string& text, int pixels, bool bold) {
  std::string key = text;
  // The separator keeps text and size apart: without it "a1" at 2 pixels and "a" at 12 would share
  // a key.
  key += '\x1f';
  key += std::to_string(pixels);
  key += bold ? 'b' : 'r';
  return key;
}

}  // namespace glyph

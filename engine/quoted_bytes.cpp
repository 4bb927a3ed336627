// quoted_bytes.cpp: escaping file content for messages.
#include "engine/quoted_bytes.h"

#include <cstdint>

namespace glyph {

namespace {
// One byte as the quotes write it: printable ASCII as it is, a backslash doubled, the rest \xNN.
void QuoteByte(unsigned char b, std::string& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Doubling the backslash keeps a literal \x41 in the input distinct from an escaped byte.
  if (b >= 0x20 && b < 0x7F && b != '\\') {
    out.push_back(static_cast<char>(b));
  } else if (b == '\\') {
    out += "\\\\";
  } else {
    out += "\\x";
    // High four bits first: 0x1b gives '1' then 'b'.
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 15]);
  }
}
}  // namespace

// The limit counts input bytes, not output characters, and one byte can take four. With limit 64,
// 300 bytes show the first 64, then "... (300 bytes)".
std::string QuoteBytes(std::string_view bytes, size_t limit) {
  std::string out;
  const size_t shown = bytes.size() < limit ? bytes.size() : limit;
  out.reserve(shown + 16);
  for (size_t i = 0; i < shown; ++i) QuoteByte(static_cast<unsigned char>(bytes[i]), out);
  if (shown < bytes.size()) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

// Returns the length of the character starting at i, or 0 if none that is accepted starts there. i
// must be below s.size().
size_t Utf8CharLength(std::string_view s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  size_t n = 0;
  uint32_t cp = 0;
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) n = 2, cp = b & 0x1F;
  else if ((b & 0xF0) == 0xE0) n = 3, cp = b & 0x0F;
  else if ((b & 0xF8) == 0xF0) n = 4, cp = b & 0x07;
  else return 0;
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The least code point that needs n bytes, indexed by n. C0 AF decodes to 0x2F, below 0x80, so
  // it is refused.
  static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
  if (cp >= 0x80 && cp < 0xA0) return 0;  // C1 control characters
  return n;
}

std::string QuoteText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const size_t n = Utf8CharLength(text, i);
    // Lengths 0 and 1 both go through QuoteByte. Stepping one byte after a refusal lets the next
    // valid character be found: C2 85 comes out as \xc2\x85.
    if (n > 1) {
      out.append(text.substr(i, n));
      i += n;
    } else {
      QuoteByte(static_cast<unsigned char>(text[i]), out);
      i += 1;
    }
  }
  return out;
}

}  // namespace glyph

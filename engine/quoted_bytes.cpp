// quoted_bytes.cpp: escaping file content for messages.
#include "engine/quoted_bytes.h"

namespace glyph {

// Walks at most `limit` input bytes once, so the escaped text can reach four times `limit` before
// the suffix.
std::string QuoteBytes(std::string_view bytes, size_t limit) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  const size_t shown = bytes.size() < limit ? bytes.size() : limit;
  out.reserve(shown + 16);
  for (size_t i = 0; i < shown; ++i) {
    // Unsigned, so b >> 4 stays a valid kHex index: 0xE9 gives 14 and 9, written \xe9.
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out.push_back(static_cast<char>(b));
    } else if (b == '\\') {
      // Doubled, so a literal \x in the input stays distinct from an escape.
      out += "\\\\";
    } else {
      out += "\\x";
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    }
  }
  if (shown < bytes.size()) out += "... (" + std::to_string(bytes.size()) + " bytes)";
  return out;
}

}  // namespace glyph

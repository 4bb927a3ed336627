// quoted_bytes.h: bytes read from a file, made safe to put in a one-line message: printable ASCII
// as it is, everything else (control bytes, NUL, bytes of other encodings) as \xNN, and at most a
// bounded length, so a broken file can neither cut a message short nor flood the terminal.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace glyph {

inline constexpr size_t kQuotedBytesLimit = 64;

// The bytes escaped; past `limit` bytes the rest is left out and "... (N bytes)" says how many
// there were.
std::string QuoteBytes(std::string_view bytes, size_t limit = kQuotedBytesLimit);

}  // namespace glyph

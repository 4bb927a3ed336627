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

// The length in bytes of the UTF-8 character at `i`, or 0 when what is there is no valid one (a
// stray byte, an overlong form, a surrogate) or is a C1 control character.
size_t Utf8CharLength(std::string_view text, size_t i);

// Text of another encoding's making (a file's name, a track's name) made valid UTF-8 and safe for
// a terminal: its UTF-8 characters kept, control characters and bytes that are no UTF-8 escaped as
// QuoteBytes does (\xNN, a backslash as \\), whole. Two different texts never quote the same.
std::string QuoteText(std::string_view text);

}  // namespace glyph

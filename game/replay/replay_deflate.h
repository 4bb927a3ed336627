// replay_deflate.h: the packing under a replay file: deflate of a whole input at once and its
// inverse, in zlib's format (windowBits 15) or gzip's (31). A build without zlib (the web's) puts
// its own file in replay_deflate.cpp's place.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace glyph {

std::string Deflate(std::string_view in, int windowBits);
// An error past `limit` bytes unpacked, on a damaged packing, or on bytes after its end.
Result<std::string> Inflate(std::string_view in, int windowBits, size_t limit);

}  // namespace glyph

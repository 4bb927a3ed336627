// replay_deflate.cpp (web): a replay's packing with stb's deflate (stb_image_write) and inflate
// (stb_image), compiled once in web/ports/engine/png_codec.cpp; gzip's frame is written and read here,
// and the first line of a file packed or not.
#include "game/replay/replay_deflate.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/files.h"
#include "game/replay/replay_packing.h"

// Packs and unpacks replay bytes as zlib or, when windowBits is 31, as gzip. stb handles the
// deflate stream, while the gzip header, checksum and length around it are written and read by
// hand. Inflate undoes Deflate and compares the gzip trailer with what it unpacked before
// returning it; ReadFirstLine goes through it for files that look gzipped. This declaration must
// match the signature of stb's own definition, which is linked from another source file.
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int data_len, int* out_len, int quality);

namespace glyph {
namespace {

uint32_t Crc32(std::string_view bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) {
    crc ^= b;
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Lowest byte first, as Put32 writes: 01 02 00 00 reads as 513. The top byte is made unsigned
// before the shift so that it cannot run into an int's sign bit.
uint32_t Get32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

const char* kDamaged = "it is damaged (its packing does not unpack)";

}  // namespace

std::string Deflate(std::string_view in, int windowBits) {
  int length = 0;
  unsigned char* z = stbi_zlib_compress(reinterpret_cast<unsigned char*>(const_cast<char*>(in.data())),
                                        static_cast<int>(in.size()), &length, 8);
  // An empty string is how a failed packing reaches the caller.
  if (!z) return {};
  std::string zlib(reinterpret_cast<const char*>(z), static_cast<size_t>(length));
  std::free(z);
  if (windowBits != 31 || zlib.size() < 6) return zlib;
  // gzip: its header, the raw deflate (zlib's without its 2-byte header and adler32), crc and size.
  std::string out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10);
  // A 50-byte zlib stream leaves 44 bytes here, and the finished file is 10 + 44 + 8 = 62 bytes.
  out.append(zlib, 2, zlib.size() - 6);
  Put32(out, Crc32(in));
  Put32(out, static_cast<uint32_t>(in.size()));
  return out;
}

Result<std::string> Inflate(std::string_view in, int windowBits, size_t limit) {
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  std::string_view body = in;
  if (windowBits == 31) {
    // 18 is the 10-byte header plus the 8-byte trailer, the least a gzip file can hold.
    if (in.size() < 18 || p[0] != 0x1f || p[1] != 0x8b || p[2] != 8) return MakeError(kDamaged);
    const unsigned flags = p[3];
    size_t at = 10;
    if (flags & 4) {
      if (at + 2 > in.size()) return MakeError(kDamaged);
      // The optional extra field starts with its own length, low byte first: 5 and 0 move at from
      // 10 to 17.
      at += 2 + (p[at] | p[at + 1] << 8);
    }
    for (unsigned flag : {8u, 16u}) {
      if (!(flags & flag)) continue;
      while (at < in.size() && p[at] != 0) ++at;
      // Steps over the terminating zero of the name or comment. If none was found, at ends past
      // the input and the size check below refuses it.
      ++at;
    }
    if (flags & 2) at += 2;
    if (at + 8 > in.size()) return MakeError(kDamaged);
    body = in.substr(at, in.size() - at - 8);
  }
  int length = 0;
  char* raw = windowBits == 31
                  ? stbi_zlib_decode_noheader_malloc(body.data(), static_cast<int>(body.size()), &length)
                  : stbi_zlib_decode_malloc(body.data(), static_cast<int>(body.size()), &length);
  if (!raw) return MakeError(kDamaged);
  std::string out(raw, static_cast<size_t>(length));
  std::free(raw);
  if (out.size() > limit) return MakeError("it unpacks past the size a replay can be");
  if (windowBits == 31) {
    const auto* tail = p + in.size() - 8;
    if (Get32(tail) != Crc32(out) || Get32(tail + 4) != static_cast<uint32_t>(out.size())) return MakeError(kDamaged);
  }
  return out;
}

std::optional<std::string> ReadFirstLine(const std::filesystem::path& file, size_t limit) {
  auto bytes = ReadFileText(file);
  if (!bytes) return std::nullopt;
  std::string text = std::move(*bytes);
  if (LooksGzipped(text)) {
    auto unpacked = Inflate(text, 31, SIZE_MAX);
    if (!unpacked) return std::nullopt;
    text = std::move(*unpacked);
  }
  // Without a newline find gives npos, the largest size_t, so limit decides; substr then stops at
  // the text's end if that comes sooner.
  const size_t end = std::min(text.find('\n'), limit);
  return text.substr(0, end);
}

}  // namespace glyph

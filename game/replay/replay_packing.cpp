// replay_packing.cpp: varints and base64 for the replay file, over replay_deflate.h's packing.
#include "game/replay/replay_packing.h"

#include <cstdint>
#include <cstring>

#include "game/replay/replay_deflate.h"

namespace glyph {
namespace {

// Turns a replay's steps into one line of base64 text and back, and wraps whole files in gzip.
// UnpackSteps undoes the stages of PackSteps in reverse order: base64, inflate, varints, then XOR
// against the previous real step. That previous value is the only thing carried from step to step,
// and both directions must start it at zero and update it alike.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string ToBase64(std::string_view in) {
  std::string out;
  // Three bytes become four characters, with a partial group rounded up: 4 bytes give (4 + 2) / 3
  // * 4 = 8.
  out.reserve((in.size() + 2) / 3 * 4);
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t v = static_cast<uint8_t>(in[i]) << 16;
    if (i + 1 < in.size()) v |= static_cast<uint8_t>(in[i + 1]) << 8;
    if (i + 2 < in.size()) v |= static_cast<uint8_t>(in[i + 2]);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < in.size() ? kBase64[(v >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kBase64[v & 63] : '=';
  }
  return out;
}

Result<std::string> FromBase64(std::string_view in) {
  if (in.size() % 4) return MakeError("the steps are not base64");
  std::string out;
  for (size_t i = 0; i < in.size(); i += 4) {
    uint32_t v = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char c = in[i + k];
      // strchr would match a zero byte to the table's own terminator, so zero is ruled out first.
      const char* at = c ? std::strchr(kBase64, c) : nullptr;
      // Padding counts only in the last two places of the last group; once it has begun, a letter
      // after it, as in "AB=C", is refused below.
      if (c == '=' && i + 4 == in.size() && k >= 2) {
        ++pad;
        v <<= 6;
        continue;
      }
      if (!at || pad) return MakeError("the steps are not base64");
      v = (v << 6) | static_cast<uint32_t>(at - kBase64);
    }
    out += static_cast<char>((v >> 16) & 255);
    if (pad < 2) out += static_cast<char>((v >> 8) & 255);
    if (pad < 1) out += static_cast<char>(v & 255);
  }
  return out;
}

uint64_t Bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
double FromBits(uint64_t b) {
  double v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
void PutVarint(std::string& out, uint64_t v) {
  while (v >= 128) {
    out += static_cast<char>((v & 127) | 128);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

bool GetVarint(std::string_view in, size_t& at, uint64_t& v) {
  v = 0;
  // Shifts run from 0 to 63, so a value takes ten bytes at most; a tenth that still asks for more
  // fails.
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= in.size()) return false;
    const uint8_t c = static_cast<uint8_t>(in[at++]);
    v |= static_cast<uint64_t>(c & 127) << shift;
    if (!(c & 128)) return true;
  }
  return false;
}

}  // namespace

std::string PackSteps(const std::vector<ReplayStep>& steps) {
  // Each frame's real step as the bits changed from the last frame's, its game step as the bits
  // changed from its real step (the same while the time scale is 1).
  std::string raw;
  uint64_t last = 0;
  for (const ReplayStep& s : steps) {
    const uint64_t real = Bits(s.real);
    PutVarint(raw, real ^ last);
    PutVarint(raw, Bits(s.game) ^ real);
    last = real;
  }
  return ToBase64(Deflate(raw, 15));
}

Result<std::vector<ReplayStep>> UnpackSteps(std::string_view packed, size_t count) {
  auto deflated = FromBase64(packed);
  if (!deflated) return deflated.error();
  // A step is two varints of at most ten bytes each, hence 20 bytes a step and a little slack.
  auto raw = Inflate(*deflated, 15, count * 20 + 16);
  if (!raw) return MakeError("the steps: " + raw.message());
  std::vector<ReplayStep> steps;
  steps.reserve(count);
  size_t at = 0;
  uint64_t last = 0;
  for (size_t i = 0; i < count; ++i) {
    uint64_t realX, gameX;
    if (!GetVarint(*raw, at, realX) || !GetVarint(*raw, at, gameX)) return MakeError("the steps end before their count");
    const uint64_t real = realX ^ last;
    steps.push_back({FromBits(real), FromBits(gameX ^ real)});
    last = real;
  }
  if (at != raw->size()) return MakeError("the steps go on past their count");
  return steps;
}

std::string Gzip(std::string_view bytes) { return Deflate(bytes, 31); }

Result<std::string> Gunzip(std::string_view bytes, size_t limit) {
  // The header's name, time and system fields are outside the stream's checksum: a file of ours
  // has the header Gzip writes, byte for byte, so no change there passes unseen.
  static const std::string header = Gzip("").substr(0, 10);
  // Input shorter than ten bytes gives a shorter substr, which fails the comparison.
  if (bytes.substr(0, 10) != header) return MakeError("it is damaged (its gzip header is not the game's)");
  return Inflate(bytes, 31, limit);
}

// Looks at the two bytes that open a gzip file and nothing else; Gunzip can still refuse what
// passes here.
bool LooksGzipped(std::string_view bytes) {
  return bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0x1f && static_cast<uint8_t>(bytes[1]) == 0x8b;
}

}  // namespace glyph

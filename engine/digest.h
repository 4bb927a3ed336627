// digest.h: a fast 64-bit digest of bytes fed in pieces (XXH3 of the xxHash library): a frame's
// fingerprint, a song cache's blocks. Not for secrets: it tells a change from no change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace glyph {

class Digest64 {
 public:
  Digest64();
  ~Digest64();
  Digest64(const Digest64&) = delete;
  Digest64& operator=(const Digest64&) = delete;
  Digest64(Digest64&&) noexcept;
  Digest64& operator=(Digest64&&) noexcept;

  void Add(const void* data, size_t size);
  template <typename T>
  void Value(const T& v) {
    Add(&v, sizeof v);
  }
  // A piece of varying length: its length goes in first, so "ab"+"c" and "a"+"bc" differ.
  void Text(std::string_view text);
  uint64_t value() const;
  void Reset();  // as new, for the next piece

  // The digest of one piece, in one call.
  static uint64_t Of(const void* data, size_t size);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace glyph

// digest.cpp: the xxHash library compiled in here (its header holds the whole of it), so nothing
// else links against it.
#include "engine/digest.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace glyph {

struct Digest64::State {
  XXH3_state_t xxh;
};

Digest64::Digest64() : state_(std::make_unique<State>()) { Reset(); }

void Digest64::Reset() { XXH3_64bits_reset(&state_->xxh); }
Digest64::~Digest64() = default;
Digest64::Digest64(Digest64&&) noexcept = default;
Digest64& Digest64::operator=(Digest64&&) noexcept = default;

void Digest64::Add(const void* data, size_t size) {
  if (size > 0) XXH3_64bits_update(&state_->xxh, data, size);
}

void Digest64::Text(std::string_view text) {
  Value(static_cast<uint64_t>(text.size()));
  Add(text.data(), text.size());
}

uint64_t Digest64::value() const { return XXH3_64bits_digest(&state_->xxh); }

uint64_t Digest64::Of(const void* data, size_t size) { return XXH3_64bits(data, size); }

}  // namespace glyph

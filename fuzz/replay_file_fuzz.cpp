// Fuzz target of the replay file's reader: any bytes give a replay or a reason, never a crash, an
// out-of-bounds read or a hang. The digest refuses nearly every change, so each input is also
// read sealed with its own digest, which takes the parser past it.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/digest.h"
#include "game/replay/replay.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}

void Read(std::string_view bytes) {
  auto replay = glyph::DecodeReplay(bytes);
  if (!replay) {
    Check(!replay.message().empty());
    return;
  }
  // What is read keeps the bounds, and writes back to a file that reads the same.
  Check(replay->frames() <= glyph::kMaxReplayFrames);
  Check(replay->events.size() <= glyph::kMaxReplayEvents);
  for (const glyph::ReplayEvent& e : replay->events) Check(e.frame >= 1 && e.frame <= replay->frames());
  auto again = glyph::DecodeReplay(glyph::EncodeReplay(*replay));
  Check(again.ok() && again->steps == replay->steps && again->events.size() == replay->events.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Read(bytes);
  if (size > (1u << 20)) return 0;
  std::string sealed(bytes);
  if (!sealed.empty() && sealed.back() != '\n') sealed += '\n';
  char digest[40];
  std::snprintf(digest, sizeof digest, "[\"end\",\"%016" PRIx64 "\"]\n", glyph::Digest64::Of(sealed.data(), sealed.size()));
  Read(sealed + digest);
  return 0;
}

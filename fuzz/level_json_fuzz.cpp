// level_json_fuzz.cpp: the level file reader on arbitrary bytes; a level it accepts writes and
// reads back to the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/level/level_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto level = glyph::LevelFromJson(text);
  if (level.ok()) {
    auto again = glyph::LevelFromJson(glyph::LevelToJson(*level));
    if (!again.ok() || !glyph::SameEntries(*level, *again)) std::abort();
  }
  return 0;
}

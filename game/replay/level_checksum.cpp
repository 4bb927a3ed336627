// level_checksum.cpp: the digest of the level's JSON.
#include "game/replay/level_checksum.h"

#include <cinttypes>
#include <cstdio>

#include "engine/digest.h"
#include "engine/resources.h"
#include "game/level/level_data.h"
#include "game/level/level_store.h"

namespace glyph {

Result<std::string> LevelChecksum(const SongEntry& song) {
  auto level = Resources::Load<LevelData>(LevelResourceName(song.levelFile));
  if (!level) return MakeError("the song " + song.key + " has no level");
  // The digest covers the level as serialised again by LevelToJson, so a change to that function's
  // output changes the checksum even when the level is the same.
  const std::string text = LevelToJson(*level);
  // Sixteen digits and the terminating NUL.
  char buffer[17];
  std::snprintf(buffer, sizeof buffer, "%016" PRIx64, Digest64::Of(text.data(), text.size()));
  return std::string(buffer);
}

}  // namespace glyph

// level_checksum.h: a fingerprint of a song's level as the game holds it, so a replay recorded on
// one level is never played on another.
#pragma once
#include <string>

#include "engine/result.h"
#include "game/level/song_table.h"

namespace glyph {

// 16 hex digits; an error when the song's level is not registered.
Result<std::string> LevelChecksum(const SongEntry& song);

}  // namespace glyph

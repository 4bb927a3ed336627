// save_import.h: a save file brought in from elsewhere (the page's upload, another machine's
// game): checked by the game's own reader before it replaces anything.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>

#include "engine/result.h"

namespace glyph {

// Larger than any save the game writes by far; a file past it is refused unread.
inline constexpr size_t kLargestImportedSave = 4u << 20;

// Puts `bytes` in place of the save at `savePath`, byte for byte (a newer build's members stay for
// the game's own keep-aside rule), once ReadSave accepts them. A file that is not a save, one too
// large, or a write the system refuses is an error that says why, and the save stays as it was.
Status ImportSave(std::span<const uint8_t> bytes, const std::filesystem::path& savePath);

}  // namespace glyph

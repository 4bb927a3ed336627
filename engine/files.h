// files.h: the one file-writing helper (temp file, flush, rename) and whole-file reads.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"

namespace glyph {

// Writes bytes to a temporary file beside `path`, flushes it to disk, then renames it over `path`,
// so a crash at any moment leaves either the old or the new file. Creates missing parent folders.
Status WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// The temporary files WriteFileAtomic leaves behind when interrupted look like "<name>.tmp-<pid>-<n>".
bool IsAtomicTempOf(const std::filesystem::path& candidate, const std::filesystem::path& target);
// Removes stale temporaries of `target` left by an interrupted write; returns how many.
int RemoveStaleAtomicTemps(const std::filesystem::path& target);

Result<std::string> ReadFileText(const std::filesystem::path& path);
Result<std::vector<uint8_t>> ReadFileBytes(const std::filesystem::path& path);

}  // namespace glyph

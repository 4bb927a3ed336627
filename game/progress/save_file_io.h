// save_file_io.h: how PlayerData reads and writes its save file (the binary save format).
#pragma once
#include <filesystem>
#include <string>

#include "engine/result.h"
#include "game/progress/save_data.h"

namespace glyph {

Result<SaveData> ReadSaveFile(const std::filesystem::path& path);
// Atomic: a crash at any moment leaves the old or the new file.
Status WriteSaveFile(const std::filesystem::path& path, const SaveData& data, const std::string& libraryName);

}  // namespace glyph

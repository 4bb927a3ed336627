// save_import.cpp: a save brought in from elsewhere, checked before it replaces the player's own.
#include "game/progress/save_import.h"

#include <string>
#include <string_view>

#include "engine/files.h"
#include "game/progress/save_codec.h"

namespace glyph {

// The checks run from cheapest to dearest, and each refusal returns before the write. Exactly
// 4194304 bytes (4u << 20) still passes the size test.
Status ImportSave(std::span<const uint8_t> bytes, const std::filesystem::path& savePath) {
  if (bytes.empty()) return MakeError("the file is empty; your progress was not replaced");
  if (bytes.size() > kLargestImportedSave)
    return MakeError("the file is larger than " + SizeText(kLargestImportedSave) +
                     ", which no save is; your progress was not replaced");
  // The parsed SaveData is discarded, since the read serves only as a check. The bytes as received
  // are what gets written, not a re-encoding through WriteSave.
  if (auto read = ReadSave(bytes); !read)
    return MakeError("the file is not a Glyph Runner save (" + read.message() + "); your progress was not replaced");
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (Status written = WriteFileAtomic(savePath, text); !written)
    return MakeError("the save could not be written (" + written.message() + "); your progress was not replaced");
  return {};
}

}  // namespace glyph

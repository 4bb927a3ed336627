// font_files.cpp: the shipped fonts' bytes, read once (Debian's copy when the content has none).
#include "engine/font_files.h"

#include <filesystem>
#include <mutex>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"

namespace glyph {

// Loads both faces on the first call, from the content folder or else the system's DejaVu folder,
// into static strings whose addresses it hands out. Later calls read no files, so a font missing
// at that moment stays missing.
const std::string* FontBytes(bool bold) {
  static std::once_flag once;
  static std::string fonts[2];
  std::call_once(once, [] {
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (int i = 0; i < 2; ++i) {
      auto shipped = Folders::DataPath() / "fonts" / files[i];
      auto bytes = ReadFileText(shipped);
      if (!bytes) bytes = ReadFileText(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / files[i]);
      if (bytes) fonts[i] = std::move(bytes.value());
      else Log::Error("text: font " + shipped.string() + " is missing; texts are not drawn");
    }
  });
  const std::string& f = fonts[bold ? 1 : 0];
  // Empty stands for a failed read, so a zero-length file gives null too.
  return f.empty() ? nullptr : &f;
}

}  // namespace glyph

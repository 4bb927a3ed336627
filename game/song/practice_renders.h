// practice_renders.h: the music cache's renders at a practice tempo are kept few: the newest
// kPracticeRendersKept of them (listed, oldest first, in the cache folder's practice-renders.txt);
// an older one goes when a new one is used, and is rendered again when a practice asks for it.
#pragma once
#include <cstddef>
#include <filesystem>
#include <vector>

namespace glyph {

inline constexpr size_t kPracticeRendersKept = 8;
inline constexpr const char* kPracticeRendersList = "practice-renders.txt";

// `cacheFile`, a render at a practice tempo in `cacheDir`, was used now: it becomes the newest of
// the list, and the oldest past `keep` are removed from the folder (a clip streaming from one goes
// on reading the file it opened). Returns the files removed. Only the folder's song files are ever
// removed; a list that names anything else is read past.
std::vector<std::filesystem::path> KeepPracticeRender(const std::filesystem::path& cacheDir,
                                                      const std::filesystem::path& cacheFile,
                                                      size_t keep = kPracticeRendersKept);

}  // namespace glyph

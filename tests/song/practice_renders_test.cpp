// The music cache keeps its newest practice renders only: older ones go as new ones are used, a
// render used again becomes the newest, and nothing but the folder's song files is ever removed.
#include "game/song/practice_renders.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/files.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

std::filesystem::path Touch(const std::filesystem::path& file) {
  std::ofstream(file) << "x";
  return file;
}

TEST(PracticeRenders, TheNewestAreKeptAndTheOldestGo) {
  test::TempDir cache;
  std::vector<std::filesystem::path> files;
  for (int i = 0; i < 5; ++i) files.push_back(Touch(cache.path() / ("song-" + std::to_string(i) + ".pcm")));
  const std::filesystem::path ownSong = Touch(cache.path() / "song-own.pcm");  // not a practice's
  const std::filesystem::path other = Touch(cache.path() / "notes.txt");
  EXPECT_TRUE(KeepPracticeRender(cache.path(), files[0], 3).empty());
  EXPECT_TRUE(KeepPracticeRender(cache.path(), files[1], 3).empty());
  EXPECT_TRUE(KeepPracticeRender(cache.path(), files[2], 3).empty());
  EXPECT_TRUE(KeepPracticeRender(cache.path(), files[0], 3).empty());  // used again: the newest now
  EXPECT_EQ(KeepPracticeRender(cache.path(), files[3], 3), std::vector<std::filesystem::path>{files[1]});
  EXPECT_EQ(KeepPracticeRender(cache.path(), files[4], 3), std::vector<std::filesystem::path>{files[2]});
  for (int i : {0, 3, 4}) EXPECT_TRUE(std::filesystem::exists(files[static_cast<size_t>(i)])) << i;
  for (int i : {1, 2}) EXPECT_FALSE(std::filesystem::exists(files[static_cast<size_t>(i)])) << i;
  EXPECT_TRUE(std::filesystem::exists(ownSong));
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST(PracticeRenders, AListNamingOtherFilesIsReadPast) {
  test::TempDir cache;
  const std::filesystem::path outside = Touch(cache.path() / "keep.pcm");
  const std::filesystem::path prefs = Touch(cache.path() / "prefs.txt");
  ASSERT_TRUE(WriteFileAtomic(cache.path() / kPracticeRendersList, "../keep.pcm\nprefs.txt\nsong-a/../../keep.pcm\n\n"));
  const std::filesystem::path render = Touch(cache.path() / "song-new.pcm");
  EXPECT_TRUE(KeepPracticeRender(cache.path(), render, 0).size() == 1);  // itself, past a bound of none
  EXPECT_TRUE(std::filesystem::exists(outside));
  EXPECT_TRUE(std::filesystem::exists(prefs));
  auto list = ReadFileBytes(cache.path() / kPracticeRendersList);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->empty());
}

}  // namespace
}  // namespace glyph

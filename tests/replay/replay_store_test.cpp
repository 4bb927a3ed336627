// The kept replays: the newest ones and each song and mode's best normal run stay, the rest go.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "game/replay/replay_store.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

Replay ARun(const std::string& song, LEVEL_OBSTACLES mode, int score, bool practice = false) {
  Replay r;
  r.song = song;
  r.mode = mode;
  r.result = {{"score", score}};
  if (practice) r.practice = ReplayPractice{0, 75};
  r.steps = {{1.0 / 60, 1.0 / 60}};
  return r;
}

size_t Files(const std::filesystem::path& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ReplayStore, KeepsTheNewestAndEachSongAndModesBest) {
  test::TempDir dir;
  ReplayStore store(dir.path() / "replays", 5);
  // The best of Level01 PANEL comes first and is not among the newest; a practice run scores more
  // but is no best; an own song's key makes a plain file name.
  auto best = store.Keep(ARun("Level01", LEVEL_OBSTACLES::PANEL, 90));
  ASSERT_TRUE(best) << best.message();
  auto practice = store.Keep(ARun("Level01", LEVEL_OBSTACLES::PANEL, 500, true));
  auto patternBest = store.Keep(ARun("Level01", LEVEL_OBSTACLES::PATTERN, 3));
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(store.Keep(ARun("midi:My Song/1", LEVEL_OBSTACLES::PANEL, i)));
  auto last = store.Keep(ARun("Level01", LEVEL_OBSTACLES::PANEL, 10));

  EXPECT_TRUE(std::filesystem::exists(*best));
  EXPECT_TRUE(std::filesystem::exists(*patternBest));
  EXPECT_FALSE(std::filesystem::exists(*practice));
  // The newest five (the own song's best, its last, among them) and the bests of Level01 in either mode.
  EXPECT_EQ(Files(store.folder()), 5u + 2u);
  EXPECT_EQ(store.Best("Level01", LEVEL_OBSTACLES::PANEL), *best);
  EXPECT_EQ(store.Last("Level01", LEVEL_OBSTACLES::PANEL), *last);
  EXPECT_EQ(store.Best("Level02", LEVEL_OBSTACLES::PANEL), std::nullopt);
  for (const auto& item : std::filesystem::directory_iterator(store.folder()))
    EXPECT_EQ(item.path().filename().string().find_first_of(": /"), std::string::npos) << item.path();
}

TEST(ReplayStore, AFileThatIsNoReplayIsOnlyKeptWhileItIsAmongTheNewest) {
  test::TempDir dir;
  ReplayStore store(dir.path(), 2);
  std::filesystem::create_directories(dir.path());
  { std::ofstream(dir.path() / "000000000000000-000-x-PANEL.glyphreplay") << "not a replay"; }
  { std::ofstream(dir.path() / "notes.txt") << "mine"; }
  ASSERT_TRUE(store.Keep(ARun("Level01", LEVEL_OBSTACLES::PANEL, 1)));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "000000000000000-000-x-PANEL.glyphreplay"));
  ASSERT_TRUE(store.Keep(ARun("Level01", LEVEL_OBSTACLES::PANEL, 2)));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "000000000000000-000-x-PANEL.glyphreplay"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "notes.txt"));  // not a replay: never touched
}

}  // namespace
}  // namespace glyph

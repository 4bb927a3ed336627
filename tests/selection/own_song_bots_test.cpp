// Every chart the game makes of a player's file is proven by the bots: each of our songs and the
// tests' MIDI fixtures, put in the songs/ folder, is cleared PERFECT by the perfect bot in each
// difficulty, and a song of half a minute or more is lost by the bot that misses every gate.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "game/charting/chart_difficulty.h"
#include "game/selection/own_song_chart.h"
#include "game/selection/own_song_names.h"
#include "game/song/midi_file.h"
#include "tests/progress/run_process.h"
#include "tests/support/midi_songs.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

class OwnSongBots : public ::testing::TestWithParam<std::filesystem::path> {
 protected:
  nlohmann::json Simulate(const std::string& key, const std::string& bot) {
    const std::vector<std::string> args = {GLYPH_GLYPHRUN, "simulate", "--song", key, "--bot", bot, "--revive", "never",
                                           "--data-dir", data.path().string()};
    auto run = test::RunProcess(args, "", scratch.path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.exitCode == 0 ? nlohmann::json::parse(run.out) : nlohmann::json{};
  }
  test::TempDir data, scratch;
};

TEST_P(OwnSongBots, ThePerfectBotClearsEveryDifficultyAndMissingAllLoses) {
  const std::filesystem::path& song = GetParam();
  auto bytes = ReadFileBytes(song);
  ASSERT_TRUE(bytes);
  auto file = ReadMidi(*bytes);
  ASSERT_TRUE(file);
  if (!ChartOwnSong(*bytes, song.stem().string())) GTEST_SKIP() << "not a song the game can chart (too short)";
  std::filesystem::create_directories(data / "songs");
  std::filesystem::copy_file(song, data / "songs" / song.filename());
  for (DIFFICULTY_TAG d : kChartDifficulties) {
    const std::string key = OwnSongCardKey(OwnSongKey(song), d);
    SCOPED_TRACE(key);
    const nlohmann::json run = Simulate(key, "perfect");
    EXPECT_EQ(run["song"], key);
    EXPECT_EQ(run["outcome"], "cleared") << run.dump();
    EXPECT_EQ(run["rank"], "PERFECT") << run.dump();
    EXPECT_EQ(run["obstacles_hit"], 0) << run.dump();
    if (file->LengthSeconds() >= 30) {
      const nlohmann::json lost = Simulate(key, "miss-all");
      EXPECT_EQ(lost["outcome"], "game_over") << lost.dump();
    }
  }
}

std::string Name(const ::testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name = info.param.stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, OwnSongBots, ::testing::ValuesIn(test::ReadableMidiSongs()), Name);

}  // namespace
}  // namespace glyph

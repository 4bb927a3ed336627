// `glyphrun simulate --from-start --song KEY` goes through the selection screen as a player: a
// song bought with coins is bought when the save holds its price, a video-locked one is unlocked
// by a video (the bot's, in test mode), and without the coins the run stops as "locked" with exit 1.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/progress/save_codec.h"
#include "tests/progress/run_process.h"
#include "tests/support/midi_builder.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

class FromStart : public ::testing::Test {
 protected:
  // A later start (the tutorial seen) with `currency` in the save; the rendered songs are shared
  // with the other tests of the build.
  void Prepare(float currency) {
    std::ofstream(data / "prefs.txt") << "tutorial_first_open=1\n";
    SaveData save;
    save.currency = currency;
    ASSERT_TRUE(WriteSaveFile(data / "glyphrun.save", save));
    std::filesystem::create_directories(GLYPH_TEST_SONG_CACHE);
    std::filesystem::create_directory_symlink(GLYPH_TEST_SONG_CACHE, data / "cache");
  }
  test::ProcessResult Simulate(const std::string& song, const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {GLYPH_GLYPHRUN, "simulate", "--from-start", "--song", song, "--data-dir", data.path().string()};
    args.insert(args.end(), more.begin(), more.end());
    return test::RunProcess(args, "", scratch.path());
  }
  test::TempDir data, scratch;
};

TEST_F(FromStart, WithoutTheCoinsTheSongStaysLockedAndTheRunStops) {
  Prepare(44);
  auto run = Simulate("Orsolina_Drift");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("Orsolina_Drift is locked"), std::string::npos) << run.err;
  const auto line = nlohmann::json::parse(run.out);
  EXPECT_EQ(line["outcome"], "locked");
  EXPECT_EQ(line["scenes"].back(), "LevelSelect");
  auto save = LoadSaveFile(data / "glyphrun.save");
  ASSERT_TRUE(save);
  EXPECT_EQ(save->currency, 44);
}

// PATTERN asked of a song whose PATTERN mode is still locked stops as locked, saying why, instead
// of playing PANEL; once the song is cleared PERFECT the same request plays PATTERN.
TEST_F(FromStart, APatternModeStillLockedStopsTheRunAndSaysSo) {
  Prepare(0);
  auto run = Simulate("Level01", {"--mode", "PATTERN"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("the PATTERN mode of Level01 is locked"), std::string::npos) << run.err;
  auto line = nlohmann::json::parse(run.out);
  EXPECT_EQ(line["outcome"], "locked");
  EXPECT_EQ(line["mode"], "PATTERN");
  ASSERT_EQ(Simulate("Level01").exitCode, 0);  // a PERFECT clear in PANEL opens the mode
  run = Simulate("Level01", {"--mode", "PATTERN"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  line = nlohmann::json::parse(run.out);
  EXPECT_EQ(line["mode"], "PATTERN");
  EXPECT_EQ(line["outcome"], "cleared");
}

TEST_F(FromStart, ASongIsBoughtWithTheSavedCoinsAndAVideoSongByAVideo) {
  Prepare(45);
  for (const char* song : {"Orsolina_Drift", "Kelvara_Dusk"}) {
    SCOPED_TRACE(song);
    auto run = Simulate(song);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto line = nlohmann::json::parse(run.out);
    EXPECT_EQ(line["song"], song);
    EXPECT_EQ(line["outcome"], "cleared");
    EXPECT_EQ(line["rank"], "PERFECT");
  }
  auto save = LoadSaveFile(data / "glyphrun.save");
  ASSERT_TRUE(save);
  int unlocked = 0;
  for (const LevelScores& s : *save->LevelScores) unlocked += s.levelName == "Orsolina_Drift" || s.levelName == "Kelvara_Dusk";
  EXPECT_EQ(unlocked, 2);
  // The price went and the two clears' coins came.
  EXPECT_GT(save->currency, 0);
  EXPECT_LT(save->currency, 45 + 60);
}

TEST_F(FromStart, APlayersSongIsChosenOnTheScreenAndPlayedInItsScene) {
  Prepare(0);
  std::vector<test::SimpleNote> melody;
  for (int b = 0; b < 40; ++b) melody.push_back({60 + (b * 5) % 12, double(b), 0.9});
  const auto bytes = test::ChartSong("Walk Home", 120, melody, {});
  std::filesystem::create_directories(data / "songs");
  std::ofstream(data / "songs" / "walk.mid", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  auto run = Simulate("midi:walk");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto line = nlohmann::json::parse(run.out);
  EXPECT_EQ(line["song"], "midi:walk");
  EXPECT_EQ(line["rank"], "PERFECT");
  EXPECT_EQ(line["scenes"].back(), "OwnSong");
}

}  // namespace
}  // namespace glyph

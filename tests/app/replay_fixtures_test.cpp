// Runs played by hand in the window (strokes drawn with the mouse and with the dots' keys at a
// hand's pace, wrong shapes among them), kept as replays under tests/fixtures/replays/: played
// again, each comes to the line it came to in the window. A change to the run's rules (what a
// stroke draws, when a gate counts, what a miss costs) shows here; a changed level of Level01
// refuses them, and tests/app/record_replay_fixtures.py records them again.
#include <gtest/gtest.h>

#include <string>

#include "game/app/replay_run.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class ReplayFixtures : public test::AppTest {};

TEST_F(ReplayFixtures, RunsPlayedByHandComeToTheirLines) {
  struct Line {
    const char* file;
    int score, bestCombo, passed, hit;
  };
  // Every one ends out of lives (the hand stops drawing), after the window's trace said so.
  const Line lines[] = {
      {"hand_mouse_eight", 9, 8, 9, 3},
      {"hand_keys_and_a_mistake", 8, 4, 8, 3},
      {"hand_mixed", 6, 3, 6, 3},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.file);
    auto replay = ReadReplayFile(std::string(GLYPH_TEST_FIXTURES) + "/replays/" + line.file + ".glyphreplay");
    ASSERT_TRUE(replay) << replay.message();
    ASSERT_TRUE(replay->start) << "a run of the window's";
    EXPECT_GT(replay->events.size(), 20u);
    auto played = PlayReplay(*replay, Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect));
    ASSERT_TRUE(played) << played.message();
    const SimulationReport& r = played->report;
    EXPECT_EQ(played->adsDifferAt, std::nullopt);
    EXPECT_EQ(r.song, "Level01");
    EXPECT_EQ(r.outcome, "game_over");
    EXPECT_EQ(r.rank, "NONE");
    EXPECT_EQ(r.lives, 0);
    EXPECT_EQ(r.score, line.score);
    EXPECT_EQ(r.best_combo, line.bestCombo);
    EXPECT_EQ(r.coins, 0);
    EXPECT_EQ(r.revives, 0);
    EXPECT_EQ(r.obstacles_passed, line.passed);
    EXPECT_EQ(r.obstacles_hit, line.hit);
    // The window's own line, kept with the recording, says the same.
    EXPECT_EQ(replay->score(), line.score);
    EXPECT_EQ(replay->outcome(), "game_over");
  }
}

}  // namespace
}  // namespace glyph

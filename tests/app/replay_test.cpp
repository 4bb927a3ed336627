// Replays of whole runs: for every shipped song, mode and bot a recorded run played again gives
// the same line; a replay of another level is refused; a damaged file is refused, never played.
#include <gtest/gtest.h>

#include <regex>

#include "game/app/replay_run.h"
#include "game/level/song_table.h"
#include "game/replay/replay_packing.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

std::string LineWithoutWall(const SimulationReport& report) {
  return std::regex_replace(ReportJson(report), std::regex(",\"wall_seconds\":[0-9.]+"), "");
}

class ReplayRuns : public test::AppTest {
 protected:
  // Records the run, then plays its replay: both lines, without the machine's time.
  std::pair<std::string, std::string> RecordAndReplay(SimulateOptions options, Replay* kept = nullptr) {
    options.record = true;
    auto sim = RunSimulation::Create(options);
    EXPECT_TRUE(sim) << (sim ? "" : sim.message());
    if (!sim) return {};
    (*sim)->RunToEnd();
    const std::string recorded = LineWithoutWall((*sim)->Report());
    const Replay replay = (*sim)->Recorded();
    sim->reset();
    auto played = PlayReplay(replay, Options(options.song, options.mode, options.bot));
    EXPECT_TRUE(played) << (played ? "" : played.message());
    if (!played) return {recorded, ""};
    EXPECT_EQ(played->adsDifferAt, std::nullopt);
    if (kept) *kept = replay;
    return {recorded, LineWithoutWall(played->report)};
  }
};

class EverySongReplays : public ReplayRuns, public ::testing::WithParamInterface<std::string> {};

TEST_P(EverySongReplays, EveryModeAndBotReplaysToTheSameLine) {
  struct Bot {
    BotKind kind;
    uint64_t seed;
  };
  const Bot bots[] = {{BotKind::Perfect, 1}, {BotKind::MissAll, 1}, {BotKind::Random, 1}, {BotKind::Random, 7},
                      {BotKind::Random, 12345}};
  for (LEVEL_OBSTACLES mode : {LEVEL_OBSTACLES::PANEL, LEVEL_OBSTACLES::PATTERN}) {
    for (const Bot& bot : bots) {
      SimulateOptions options = Options(GetParam(), mode, bot.kind);
      options.seed = bot.seed;
      const auto [recorded, replayed] = RecordAndReplay(options);
      EXPECT_EQ(recorded, replayed) << ToString(mode) << " " << ToString(bot.kind) << " " << bot.seed;
    }
  }
}

std::vector<std::string> ShippedSongs() {
  std::vector<std::string> keys;
  for (const SongEntry& song : SongTable()) keys.push_back(song.key);
  return keys;
}
INSTANTIATE_TEST_SUITE_P(Shipped, EverySongReplays, ::testing::ValuesIn(ShippedSongs()),
                         [](const auto& info) { return info.param; });

TEST_F(ReplayRuns, RevivesWithEveryAdAnswerAndTheAssistReplayToTheSameLine) {
  // The revive control, the video's answers (shown, none, failed) and the assist's hints all come
  // back; a cleared run with revives shows the run went far past the first game over.
  for (AdOutcome ads : {AdOutcome::Fill, AdOutcome::NoFill, AdOutcome::Fail}) {
    SimulateOptions options = Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll, RevivePolicy::Always);
    options.ads = ads;
    Replay replay;
    const auto [recorded, replayed] = RecordAndReplay(options, &replay);
    EXPECT_EQ(recorded, replayed) << ToString(ads);
    EXPECT_FALSE(replay.adAnswers.empty()) << ToString(ads);
  }
  SimulateOptions assisted = Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Random);
  assisted.assist = true;
  const auto [recorded, replayed] = RecordAndReplay(assisted);
  EXPECT_EQ(recorded, replayed);
}

TEST_F(ReplayRuns, AReplayPlaysTheRecordedInputNotABot) {
  // The replay's options name the perfect bot; the recorded hands drew nothing.
  Replay replay;
  const auto [recorded, replayed] = RecordAndReplay(Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll), &replay);
  auto played = PlayReplay(replay, Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect));
  ASSERT_TRUE(played) << played.message();
  EXPECT_EQ(played->report.outcome, "game_over");
  EXPECT_EQ(played->report.obstacles_hit, 3);
}

TEST_F(ReplayRuns, AReplayOfAnotherLevelOrSongIsRefused) {
  Replay replay;
  RecordAndReplay(Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll), &replay);
  Replay otherLevel = replay;
  otherLevel.levelChecksum = "0000000000000000";
  auto refused = PlayReplay(otherLevel, Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll));
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.message().find("recorded on another level of Level01"), std::string::npos) << refused.message();
  Replay unknown = replay;
  unknown.song = "Nope";
  EXPECT_FALSE(PlayReplay(unknown, Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::MissAll)));
}

TEST_F(ReplayRuns, AShortenedRecordingPlaysToItsOwnHonestEnd) {
  // A replay cut before the run ended (its frames rebuilt by hand, digest and all) says so.
  Replay replay;
  RecordAndReplay(Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect), &replay);
  replay.steps.resize(replay.steps.size() / 2);
  std::erase_if(replay.events, [&](const ReplayEvent& e) { return e.frame > replay.frames(); });
  std::erase_if(replay.adAnswers, [&](const ReplayAdAnswer& a) { return a.frame > replay.frames(); });
  auto reread = DecodeReplay(EncodeReplay(replay));
  ASSERT_TRUE(reread) << reread.message();
  auto played = PlayReplay(*reread, Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect));
  ASSERT_TRUE(played) << played.message();
  EXPECT_EQ(played->report.outcome, "unfinished");
  EXPECT_EQ(played->report.obstacles_hit, 0);
}

TEST_F(ReplayRuns, ARealRecordingChangedInAnyOneByteIsRefused) {
  Replay replay;
  RecordAndReplay(Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Random), &replay);
  const std::string file = Gzip(EncodeReplay(replay));
  for (size_t at = 0; at < file.size(); ++at) {
    std::string changed = file;
    changed[at] = static_cast<char>(changed[at] ^ 0x10);
    // Refused, or (a flip in the packing's unused last bits) read as exactly the lines written.
    auto read = DecodeReplay(changed);
    if (read) EXPECT_EQ(EncodeReplay(*read), EncodeReplay(replay)) << "byte " << at << " of " << file.size();
  }
}

}  // namespace
}  // namespace glyph

// A recorded run played again, watched in the window or headless, is no new play of the player's:
// its start reaches the analytics store with item_source "replay", its game over, clear and
// practice moments (which carry no item_source to tell them apart) do not reach it, and once the
// replay is over the runs are the player's again.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/world.h"
#include "game/analytics/analytics_suite.h"
#include "game/analytics/analytics_settings.h"
#include "game/analytics/google_service_checker.h"
#include "game/analytics/song_moments.h"
#include "game/app/app_setup.h"
#include "game/app/replay_run.h"
#include "game/app/simulator.h"
#include "game/app/window_viewer.h"
#include "game/services/bootstrap.h"
#include "tests/analytics/store_reading.h"
#include "tests/app/app_fixture.h"

namespace glyph {
namespace {

class ReplayAnalytics : public test::AppTest {
 protected:
  // The id of the store's newest event (0 when there is none yet).
  int64_t NewestEventId() {
    if (EventStore* store = AnalyticsStorage::Current()) store->Flush();
    if (!std::filesystem::exists(AnalyticsStorePath())) return 0;
    const auto rows = test::ReadEvents(AnalyticsStorePath());
    return rows.empty() ? 0 : rows.back().id;
  }
  // The run's moments stored after `since`, each as "name item_source" ("name -" without one).
  std::vector<std::string> RunMomentsAfter(int64_t since) {
    if (EventStore* store = AnalyticsStorage::Current()) store->Flush();
    std::vector<std::string> moments;
    const std::regex source("\"item_source\":\"([^\"]*)\"");
    for (const test::EventRow& e : test::ReadEvents(AnalyticsStorePath())) {
      if (e.id <= since) continue;
      if (e.name.rfind("song_", 0) != 0 && e.name.rfind("practice_", 0) != 0) continue;
      std::smatch m;
      moments.push_back(e.name + " " + (std::regex_search(e.params, m, source) ? m[1].str() : "-"));
    }
    return moments;
  }

  // Shows the replay in a world of the game's as the window does, to its end.
  void Watch(const Replay& replay) {
    RegisterGameContent();
    world = std::make_unique<World>();
    CreateAppObjects(*world);
    ASSERT_TRUE(LoadSongAudio(replay.song, GLYPH_TEST_SONG_CACHE));
    // The analytics check done, as the splash waits for it before any run.
    GoogleServiceChecker* checker = Bootstrap::GetService<GoogleServiceChecker>();
    ASSERT_NE(checker, nullptr);
    ASSERT_TRUE(StepUntilLoaded([&] { return checker->IsFinishedChecking(); }));
    world->Step();
    auto viewer = WindowViewer::Create(*world, replay, "");
    ASSERT_TRUE(viewer) << viewer.message();
    ASSERT_TRUE((*viewer)->Begin(false));
    ASSERT_TRUE(StepUntilLoaded([&] {
      (*viewer)->AfterFrame();
      return (*viewer)->finished();
    }));
  }
};

TEST_F(ReplayAnalytics, AReplayedRunIsNoNewPlay) {
  struct Case {
    const char* what;
    BotKind bot;
    bool practice;
    const char* ownEnd;  // the recorded run's own last moment, which its replays leave out
  };
  const Case cases[] = {
      {"cleared", BotKind::Perfect, false, "song_result -"},
      {"game over", BotKind::MissAll, false, "song_fail -"},
      {"practice", BotKind::Perfect, true, "practice_result -"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulateOptions options = Options("Level01", LEVEL_OBSTACLES::PANEL, c.bot);
    if (c.practice) options.practice = PracticeSettings{0, 75};
    const int64_t beforeRecording = NewestEventId();
    auto replay = RecordRun(options);
    ASSERT_TRUE(replay) << replay.message();
    const auto recorded = RunMomentsAfter(beforeRecording);
    ASSERT_FALSE(recorded.empty());
    EXPECT_EQ(recorded.front(), "song_start simulator");
    EXPECT_EQ(recorded.back(), c.ownEnd);

    const std::vector<std::string> replayed = {"song_start replay"};
    RunAnalytics::itemSource = "song_list";  // the player's, as in the window
    const int64_t beforeHeadless = NewestEventId();
    auto played = PlayReplay(*replay, Options("Level01", LEVEL_OBSTACLES::PANEL, BotKind::Perfect));
    ASSERT_TRUE(played) << played.message();
    EXPECT_EQ(RunMomentsAfter(beforeHeadless), replayed) << "headless";
    EXPECT_EQ(RunAnalytics::itemSource, "song_list") << "headless";

    const int64_t beforeWindow = NewestEventId();
    Watch(*replay);
    EXPECT_EQ(RunMomentsAfter(beforeWindow), replayed) << "in the window";
    EXPECT_EQ(RunAnalytics::itemSource, "song_list") << "in the window";
    world.reset();
  }
}

}  // namespace
}  // namespace glyph

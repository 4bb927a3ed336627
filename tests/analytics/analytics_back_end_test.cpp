// The analytics back ends in the real container: Firebase analytics starts after the dependency
// check and counts runs, drops what comes earlier, applies the name rule and maps parameter
// values; the attribution services answer when the Firebase package is off, with text values and
// "af_count"; a suite that cannot open its store leaves the services off.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/resources.h"
#include "game/analytics/appsflyer_service.h"
#include "game/analytics/firebase_analytics_service.h"
#include "game/analytics/iap_analytics.h"
#include "game/services/configuration_records.h"
#include "tests/analytics/analytics_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

using test::AnalyticsWorld;

// Parsing the stored text lets the tests compare values and JSON types without depending on key
// order or spacing.
nlohmann::json Params(const test::EventRow& e) { return nlohmann::json::parse(e.params); }

// Each pass builds a new world over the same folder, so the saved counter and the event store
// carry over while everything in the world starts afresh. That is why the event count is compared
// with the run number: 1, then 2, then 3.
TEST(FirebaseAnalytics, TheThirdRunThatStartsAnalyticsCountsThree) {
  test::TempDir dir;
  for (int run = 1; run <= 3; ++run) {
    // The capture has to exist before the world, because the constructor runs the start-up that
    // logs the enabling message.
    LogCapture log;
    AnalyticsWorld world(dir.path());
    auto* analytics = dynamic_cast<FirebaseAnalyticsService*>(Bootstrap::GetService<IAnalytics>());
    ASSERT_NE(analytics, nullptr);
    // The world's start has already enabled the service, so this call must answer true without
    // adding a second initialize event to this run's count.
    EXPECT_TRUE(analytics->Enable());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Enabling FIREBASE ANALYTIC."));
    EXPECT_EQ(world.EventsNamed("fb_analytics_initialize").size(), static_cast<size_t>(run));
  }
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("qmr_open_session"), 3);
  // User properties are stored as text. The query therefore matches '3' as a string and casts it,
  // since the helper hands back a number.
  EXPECT_EQ(test::QueryOne(dir / "analytics.sqlite",
                           "SELECT CAST(value AS INTEGER) FROM user_properties WHERE name = 'qmr_open_session' "
                           "AND value = '3'"),
            3);
}

// The run counter at its largest stays there instead of wrapping round.
TEST(FirebaseAnalytics, TheRunCounterStopsAtItsLargest) {
  test::TempDir dir;
  // The folder is chosen before the counter is seeded so that the seed lands in the test's own
  // prefs. The world's constructor reloads them from that same folder before the service counts
  // the run.
  Folders::SetPersistentDataPath(dir.path());
  PlayerPrefs::Reload();
  PlayerPrefs::SetInt("qmr_open_session", INT_MAX);
  {
    AnalyticsWorld world(dir.path());
    ASSERT_TRUE(dynamic_cast<FirebaseAnalyticsService*>(Bootstrap::GetService<IAnalytics>())->Enable());
    world.Step(2);  // the counter is written on the main thread's next drain
  }
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("qmr_open_session"), INT_MAX);
}

// Both forms of LogEvent are tried, with and without parameters, as each has to drop the event and
// keep its name out of the log.
TEST(FirebaseAnalytics, EventsBeforeTheCheckHasFinishedAreDroppedSilently) {
  test::TempDir dir;
  AnalyticsWorld world(dir.path(), {.start = false});
  world.Step();  // the start-up frame: the check is on its way, analytics not yet enabled
  IAnalytics* analytics = Bootstrap::GetService<IAnalytics>();
  ASSERT_NE(analytics, nullptr);
  LogCapture log;
  Application::SetDebugBuildForTests(0);  // a debug build names every event it is given in the log
  analytics->LogEvent("too_early");
  analytics->LogEvent("too_early", {{"score", int32_t{5}}});
  Application::SetDebugBuildForTests(-1);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("too_early"), std::string::npos) << line.text;
  // The same world now finishes its check. Finding no "too_early" afterwards shows that early
  // events are discarded, not held back and sent once the service is enabled.
  world.Start();
  analytics->LogEvent("in_time");
  EXPECT_TRUE(world.EventsNamed("too_early").empty());
  EXPECT_EQ(world.EventsNamed("in_time").size(), 1u);
}

// Replacement is one character for one, with no trimming: " a-b c " becomes "_a_b_c_", its outer
// spaces included. Dots, exclamation marks and accented letters pass through unchanged.
TEST(FirebaseAnalytics, NamesHaveSpacesAndHyphensTurnedIntoUnderscores) {
  test::TempDir dir;
  AnalyticsWorld world(dir.path());
  IAnalytics* analytics = Bootstrap::GetService<IAnalytics>();
  const struct {
    const char* given;
    const char* sent;
  } cases[] = {{"song start", "song_start"}, {"song-start", "song_start"}, {"song.start", "song.start"},
               {" a-b c ", "_a_b_c_"},       {"Ünïcode!", "Ünïcode!"}};
  for (const auto& c : cases) analytics->LogEvent(c.given, {{"best score", std::string("x")}});
  auto events = world.Events();
  // Five cases and the initialize event make six rows. The assertion stops the test on a short
  // result, before the loop reads events[i + 1].
  ASSERT_EQ(events.size(), std::size(cases) + 1);  // after fb_analytics_initialize
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(events[i + 1].name, cases[i].sent) << cases[i].given;
    EXPECT_TRUE(Params(events[i + 1]).contains("best_score"));  // parameter names too
  }
}

TEST(FirebaseAnalytics, ParameterValuesAreMappedToTheSuitesTypes) {
  test::TempDir dir;
  AnalyticsWorld world(dir.path());
  LogCapture log;
  Bootstrap::GetService<IAnalytics>()->LogEvent(
      "mapped", {{"i32", int32_t{1234}}, {"i64", int64_t{1234}}, {"real", 2.5}, {"text", std::string("hi")},
                 {"missing", AnalyticsValue{}}});
  auto events = world.EventsNamed("mapped");
  ASSERT_EQ(events.size(), 1u);
  auto p = Params(events[0]);
  // Comparing with a string literal checks the type as well: a JSON number 1234 would not equal
  // "1234".
  EXPECT_EQ(p["i32"], "1234");  // a 32-bit integer goes as its digits
  EXPECT_TRUE(p["i64"].is_number_integer());
  EXPECT_EQ(p["i64"], 1234);
  EXPECT_TRUE(p["real"].is_number_float());
  EXPECT_EQ(p["real"], 2.5);
  EXPECT_EQ(p["text"], "hi");
  // An absent value costs only its own parameter: the key is left out and one error names it,
  // while the event still goes with the other four.
  EXPECT_FALSE(p.contains("missing"));
  EXPECT_EQ(log.Count(LogLevel::Error, "Parameter missing is null"), 1);
}

TEST(FirebaseAnalytics, AMapOfAbsentValuesSendsTheEventWithoutParameters) {
  test::TempDir dir;
  AnalyticsWorld world(dir.path());
  LogCapture log;
  // A fresh purchase catalogue: four parameters, none with a value.
  IAPAnalytics* iap = Bootstrap::Instance->AddService<IAPAnalytics>();
  iap->IAPClick();
  auto events = world.EventsNamed("iap_click");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].params, "{}");
  // Four errors in all, together with the four names found below, mean one error for each
  // parameter and no others.
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 4);
  for (const char* name : {"item_source", "screen", "order", "package"})
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Parameter ") + name + " is null")) << name;
}

TEST(FirebaseAnalytics, ASuiteThatCannotOpenItsStoreLeavesTheServicesOff) {
  test::TempDir dir;
  { std::ofstream(dir / "not-a-folder") << "x"; }
  LogCapture log;
  AnalyticsWorld world(dir / "not-a-folder");  // the data folder is a file: no store can be made
  auto* analytics = dynamic_cast<FirebaseAnalyticsService*>(Bootstrap::GetService<IAnalytics>());
  ASSERT_NE(analytics, nullptr);
  EXPECT_FALSE(analytics->Enable());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not resolve all Firebase dependencies: Unavailable"));
  analytics->LogEvent("lost");  // dropped, not thrown
}

// Unlike an early event, this one is not dropped at the door: the service is still enabled, so the
// call goes on to the suite and fails there. The exception must end in the log and not reach the
// caller.
TEST(FirebaseAnalytics, TheSuitesOwnFailureIsCaughtAndLogged) {
  test::TempDir dir;
  AnalyticsWorld world(dir.path());
  LogCapture log;
  AnalyticsStorage::Close();  // the store goes away under an enabled service
  Bootstrap::GetService<IAnalytics>()->LogEvent("after_close");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Firebase LogEvent Exception:"));
}

// The record is registered before the test body builds its world, because the services look it up
// during start-up. It is cleared afterwards so that it cannot leak into other tests. The folder is
// a fixture member and so outlives the world.
class Attribution : public ::testing::Test {
 protected:
  void SetUp() override { Resources::Register("appsflyer", AppsflyerConfiguration{"dev-key-for-tests", "id123"}); }
  void TearDown() override { Resources::Clear(); }
  test::TempDir dir_;
};

TEST_F(Attribution, WithTheFirebasePackageOffAndroidEventsGoToTheAttributionLayerAsText) {
  AnalyticsWorld world(dir_.path(), {.platform = 11, .packagesOff = {"QmrFirebase_Gen4"}});
  auto* attribution = dynamic_cast<AppsflyerAndroidService*>(Bootstrap::GetService<IAnalytics>());
  ASSERT_NE(attribution, nullptr);
  EXPECT_TRUE(attribution->IsInitialized());
  // Every value present arrives as text, whatever its type: 1 << 40 becomes "1099511627776" and
  // 0.25 becomes "0.25". The absent one is left out.
  attribution->LogEvent("videoads_show", {{"placement", std::string("revive")}, {"tries", int32_t{3}},
                                          {"big", int64_t{1} << 40}, {"share", 0.25}, {"none", AnalyticsValue{}}});
  attribution->LogEvent("videoads_click");
  auto events = world.Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "af_open_session");
  EXPECT_EQ(events[0].backend, "attribution");
  EXPECT_EQ(Params(events[0]), nlohmann::json({{"af_count", "1"}}));
  EXPECT_EQ(Params(events[1]),
            nlohmann::json({{"placement", "revive"}, {"tries", "3"}, {"big", "1099511627776"}, {"share", "0.25"}}));
  // "af_count" stands in only when an event has no parameters of its own, so the opening and this
  // event carry it and the one between them does not.
  EXPECT_EQ(Params(events[2]), nlohmann::json({{"af_count", "1"}}));
}

TEST_F(Attribution, TheEditorVariantWritesToTheLogAndSendsNothing) {
  LogCapture log;
  AnalyticsWorld world(dir_.path(), {.platform = 7, .packagesOff = {"QmrFirebase_Gen4"}});
  IAnalytics* editor = Bootstrap::GetService<IAnalytics>();
  ASSERT_NE(dynamic_cast<AppsflyerWindowsService*>(editor), nullptr);
  editor->LogEvent("fullads_show", {{"a", int32_t{1}}, {"b", std::string("x")}});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Editor] LogEvent af_open_session"));
  // Each pair is written with a trailing comma and space, the last one too.
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[Editor] LogEvent params: a=1, b=x, "));
  EXPECT_TRUE(world.Events().empty());
  // The capture began before the world, so this covers the start-up lines, where the service takes
  // in the key registered by SetUp.
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find("dev-key-for-tests"), std::string::npos);
}

TEST_F(Attribution, WithFirebaseOnTheAttributionServiceSendsOnlyItsOpening) {
  AnalyticsWorld world(dir_.path(), {.platform = 11});
  EXPECT_NE(dynamic_cast<FirebaseAnalyticsService*>(Bootstrap::GetService<IAnalytics>()), nullptr);
  Bootstrap::GetService<IAnalytics>()->LogEvent("videoads_show");
  auto events = world.Events();
  std::vector<std::pair<std::string, std::string>> seen;
  for (auto& e : events) seen.emplace_back(e.backend, e.name);
  // Comparing the whole list fixes the order and rules out duplicates. The attribution opening
  // comes first because Firebase waits for the dependency check, and "videoads_show" appears once,
  // under Firebase alone.
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"attribution", "af_open_session"},
                                                                     {"analytics", "fb_analytics_initialize"},
                                                                     {"analytics", "videoads_show"}}));
}

TEST_F(Attribution, AMissingRecordLeavesTheServiceUninitialised) {
  // Two sources have to be emptied: the record registered by SetUp, and the content folder, which
  // is swapped for an empty one below.
  Resources::Clear();
  LogCapture log;
  test::TempDir missing;  // a content folder without the record
  const auto content = Folders::DataPath();
  Folders::SetDataPath(missing.path());
  AnalyticsWorld world(dir_.path(), {.platform = 11, .packagesOff = {"QmrFirebase_Gen4"}});
  // The folder can be put back at once, since the constructor has already run the whole start-up
  // and the lookup with it.
  Folders::SetDataPath(content);
  auto* attribution = dynamic_cast<AppsflyerAndroidService*>(Bootstrap::GetService<IAnalytics>());
  ASSERT_NE(attribution, nullptr);
  EXPECT_FALSE(attribution->IsInitialized());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not found appsflyer asset"));
  // The service is still handed out by the container, but without its record it does not send even
  // its opening event.
  EXPECT_TRUE(world.Events().empty());
}

}  // namespace
}  // namespace glyph

// The engagement catalogue: every operation's event name and parameter order, a fresh context's
// values, a context that keeps what was written; with no back end every operation does nothing.
#include <gtest/gtest.h>

#include "engine/log.h"
#include "game/analytics/engagement_analytics.h"
#include "game/analytics/iap_analytics.h"
#include "tests/analytics/analytics_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Drives the engagement service through a table of member pointers and compares what reaches a
// recording back end with the expected names and parameter order. A recorder put in the container
// keeps the events in call order, so the n-th event sent belongs to the n-th table row. The tests
// then read back names and values from that record. One test adds no recorder and runs the same
// table to show that the calls simply return.
struct Recorder : PlainService, IAnalytics {
  struct Sent {
    std::string name;
    AnalyticsParameters params;
  };
  std::vector<Sent> sent;
  void LogEvent(const std::string& name) override { sent.push_back({name, {}}); }
  void LogEvent(const std::string& name, const AnalyticsParameters& p) override { sent.push_back({name, p}); }
};

// Drops the values and keeps the order, so a swapped pair of parameters fails the comparison just
// as a missing one does.
std::vector<std::string> Names(const AnalyticsParameters& p) {
  std::vector<std::string> names;
  for (const auto& [name, value] : p) names.push_back(name);
  return names;
}

using Op = void (IEngagementAnalytics::*)();
// One operation and what it must send. The four leading names are left out of the row and joined
// on when the test compares.
struct Row {
  Op op;
  const char* event;
  std::vector<std::string> tail;  // after "song_id", "song_name", "type_song", "level"
};

// Has to stay above kTable, whose rows copy it while both are initialized at start-up in the order
// they are written.
const std::vector<std::string> kRun = {"unlock", "progress", "score", "playtime", "note_midi", "playtime_midi", "currency",
                                       "type_currency"};
// Takes its first list by value, so appending leaves the caller's list as it was: the song_fail
// row extends a copy of kRun from 8 names to 11.
std::vector<std::string> With(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Row kTable[] = {
    {&IEngagementAnalytics::LogEventSongStart, "song_start", {"item_source", "unlock"}},
    {&IEngagementAnalytics::LogEventSongEnd, "song_end", {"unlock"}},
    {&IEngagementAnalytics::LogEventSongResult, "song_result", kRun},
    {&IEngagementAnalytics::LogEventSongFailed, "song_fail", With(kRun, {"challenge", "obstacle", "AbleToContinue"})},
    {&IEngagementAnalytics::LogEventSongRevive, "song_revive", {"unlock"}},
    {&IEngagementAnalytics::LogEventSongSuggestShow, "song_suggest_show", {"item_source", "unlock"}},
    {&IEngagementAnalytics::LogEventSongSuggestClick, "song_suggest_click", {"item_source", "unlock"}},
    {&IEngagementAnalytics::LogEventSongPreview, "song_preview", {"item_source", "unlock"}},
    {&IEngagementAnalytics::LogEventSongPreviewClick, "song_preview_click", {"item_source", "unlock"}},
    {&IEngagementAnalytics::LogEventSongImpression, "song_impression", {"unlock"}},
    {&IEngagementAnalytics::LogEventSongClick, "song_click", {"item_source", "unlock"}},
    {&IEngagementAnalytics::LogEventSongAp, "song_ap", {"item_source", "unlock", "response_time"}},
    {&IEngagementAnalytics::LogEventContinueImpression, "continue_impression", {"item_source", "unlock"}},
    // The one event with "unlock" before "item_source".
    {&IEngagementAnalytics::LogEventUnlockSong, "song_unlock", {"unlock", "item_source", "num_accumulate"}},
};

// A container without any analytics back end of its own (desktop, every package off) and a
// recorder added as the first back end.
class EngagementCatalogue : public ::testing::Test {
 protected:
  EngagementCatalogue() : world_(dir_.path(), {.packagesOff = {"QmrFirebase_Gen4", "QmrIronSource", "QmrAppsflyers"}}) {}
  // Declared before the world because the world is built from its path; members are destroyed in
  // reverse, so the folder also outlives the world.
  test::TempDir dir_;
  test::AnalyticsWorld world_;
};

TEST_F(EngagementCatalogue, EveryOperationSendsItsEventWithItsParametersInOrder) {
  Recorder* recorder = Bootstrap::Instance->AddService<Recorder>();
  IEngagementAnalytics* engagement = Bootstrap::GetService<IEngagementAnalytics>();
  ASSERT_NE(engagement, nullptr);
  for (const Row& row : kTable) (engagement->*row.op)();
  // Fails unless there is exactly one event for each row, and stops here on a mismatch because the
  // loop below uses one index for both lists.
  ASSERT_EQ(recorder->sent.size(), std::size(kTable));
  for (size_t i = 0; i < std::size(kTable); ++i) {
    EXPECT_EQ(recorder->sent[i].name, kTable[i].event);
    EXPECT_EQ(Names(recorder->sent[i].params), With({"song_id", "song_name", "type_song", "level"}, kTable[i].tail))
        << kTable[i].event;
  }
}

TEST_F(EngagementCatalogue, AFreshContextSendsAbsentTextsAndZerosAndKeepsWhatIsWritten) {
  Recorder* recorder = Bootstrap::Instance->AddService<Recorder>();
  IEngagementAnalytics* engagement = Bootstrap::GetService<IEngagementAnalytics>();
  engagement->LogEventSongResult();
  for (const auto& [name, value] : recorder->sent[0].params) {
    // The stored type decides the check: a 32-bit integer must be 0, and anything else must hold
    // no value, so even an empty string would fail.
    if (std::holds_alternative<int32_t>(value)) EXPECT_EQ(std::get<int32_t>(value), 0) << name;
    else EXPECT_TRUE(std::holds_alternative<std::monostate>(value)) << name;
  }
  engagement->Context().SongId = "Level01";
  engagement->Context().Score = 42;
  engagement->LogEventSongStart();
  engagement->LogEventSongResult();  // the context is not cleared between events
  // Index 0 in the record is the fresh song_result, 1 is song_start and 2 is the second
  // song_result; "song_id" comes first in both later events.
  EXPECT_EQ(std::get<std::string>(recorder->sent[1].params[0].second), "Level01");
  EXPECT_EQ(std::get<std::string>(recorder->sent[2].params[0].second), "Level01");
  // Four leading names take 0 to 3, then "unlock" is 4, "progress" 5 and "score" 6. A new
  // parameter ahead of it in kRun moves this index.
  EXPECT_EQ(std::get<int32_t>(recorder->sent[2].params[6].second), 42);  // "score"
}

TEST_F(EngagementCatalogue, WithoutABackEndEveryOperationDoesNothing) {
  IEngagementAnalytics* engagement = Bootstrap::GetService<IEngagementAnalytics>();
  // There is no expectation on these calls: the test passes them by getting through the table
  // without a crash. The log capture starts afterwards, so the error checked below comes from the
  // purchase call.
  for (const Row& row : kTable) (engagement->*row.op)();
  LogCapture log;
  IAPAnalytics iap;  // not in the container: found by nobody, and it finds no back end
  iap.IAPPurchased();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Analytics Service is not available"));
  EXPECT_EQ(Bootstrap::GetService<IIAPAnalytics>(), nullptr);
}

}  // namespace
}  // namespace glyph

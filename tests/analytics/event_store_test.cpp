// The analytics store: events and user properties reach the file with their parameter types,
// outside text is stored as written, the size bound drops the oldest events and counts them, and
// what is queued is committed when the store closes.
#include "game/analytics/event_store.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/analytics/sqlite_db.h"
#include "tests/analytics/store_reading.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

StoredEvent Event(std::string name, std::vector<StoredParam> params = {}) {
  StoredEvent e;
  e.timeMs = 1798070188123;
  e.session = "s1";
  e.backend = kAnalyticsBackend;
  e.name = std::move(name);
  e.params = std::move(params);
  return e;
}

std::unique_ptr<EventStore> OpenStore(const std::filesystem::path& path, int64_t maxBytes = 50ll << 20) {
  EventStoreOptions options;
  options.path = path;
  options.maxBytes = maxBytes;
  options.durable = false;
  auto store = EventStore::Open(options);
  EXPECT_TRUE(store.ok()) << (store.ok() ? "" : store.message());
  return store ? std::move(*store) : nullptr;
}

TEST(EventStore, KeepsEventsWithTheirParameterTypesAndTheLatestUserProperty) {
  test::TempDir dir;
  auto store = OpenStore(dir / "analytics.sqlite");
  store->Append(Event("song_result", {{"score", std::string("1234")}, {"coins", int64_t{7}}, {"ratio", 2.5}}));
  store->Append(Event("fb_analytics_initialize"));
  store->SetUserProperty("qmr_open_session", "1", kAnalyticsBackend, "s1");
  store->SetUserProperty("qmr_open_session", "2", kAnalyticsBackend, "s1");
  store->Flush();

  auto rows = test::ReadEvents(dir / "analytics.sqlite");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "song_result");
  EXPECT_EQ(rows[0].backend, "analytics");
  auto params = nlohmann::json::parse(rows[0].params);
  EXPECT_TRUE(params["score"].is_string());
  EXPECT_TRUE(params["coins"].is_number_integer());
  EXPECT_TRUE(params["ratio"].is_number_float());
  EXPECT_EQ(params["ratio"].get<double>(), 2.5);
  EXPECT_EQ(rows[1].params, "{}");
  EXPECT_EQ(test::QueryOne(dir / "analytics.sqlite",
                           "SELECT CAST(value AS INTEGER) FROM user_properties WHERE name = 'qmr_open_session'"),
            2);
  EXPECT_EQ(test::QueryOne(dir / "analytics.sqlite", "SELECT count(*) FROM user_properties"), 1);
  EXPECT_EQ(store->Stats().committedEvents, 2);
}

TEST(EventStore, StoresOutsideTextAsWritten) {
  // Names and values come from files, remote documents and the inbox: quotes and SQL stay text.
  test::TempDir dir;
  const std::string hostile = "x'); DROP TABLE events; --";
  auto store = OpenStore(dir / "analytics.sqlite");
  store->Append(Event(hostile, {{hostile, hostile}, {"quote\"d", std::string("line\nbreak")}}));
  store->SetUserProperty(hostile, hostile, kAnalyticsBackend, hostile);
  store->Flush();
  auto rows = test::ReadEvents(dir / "analytics.sqlite");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, hostile);
  auto params = nlohmann::json::parse(rows[0].params);
  EXPECT_EQ(params[hostile], hostile);
  EXPECT_EQ(params["quote\"d"], "line\nbreak");
  EXPECT_EQ(test::QueryOne(dir / "analytics.sqlite", "SELECT count(*) FROM user_properties"), 1);
}

TEST(EventStore, ClosingCommitsWhatIsQueuedAndAReopenedStoreAddsToIt) {
  test::TempDir dir;
  for (int round = 0; round < 2; ++round) {
    auto store = OpenStore(dir / "analytics.sqlite");
    for (int i = 0; i < 300; ++i) store->Append(Event("e" + std::to_string(round)));
  }  // no Flush: the destructor commits
  EXPECT_EQ(test::QueryOne(dir / "analytics.sqlite", "SELECT count(*) FROM events WHERE name = 'e0'"), 300);
  EXPECT_EQ(test::QueryOne(dir / "analytics.sqlite", "SELECT count(*) FROM events WHERE name = 'e1'"), 300);
  auto db = SqliteDb::Open(dir / "analytics.sqlite", SqliteDb::Mode::ReadOnly);
  ASSERT_TRUE(db.ok());
  auto mode = (*db)->Prepare("PRAGMA journal_mode");
  ASSERT_TRUE(mode.ok());
  ASSERT_TRUE(*mode->Step());
  EXPECT_EQ(mode->ColumnText(0), "wal");
}

TEST(EventStore, TheBoundDropsTheOldestEventsAndCountsThem) {
  test::TempDir dir;
  const auto path = dir / "analytics.sqlite";
  constexpr int64_t kBound = 256 * 1024;
  {
    auto store = OpenStore(path, kBound);
    // A collector has taken the first 100 events; everything later is still unsent.
    auto db = SqliteDb::Open(path, SqliteDb::Mode::ReadWriteCreate);
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE((*db)->Exec("INSERT INTO counters(name, value) VALUES('sink_acked_through', 100)").ok());
    const std::string payload(400, 'p');
    for (int i = 0; i < 3000; ++i) {
      store->Append(Event("tick", {{"n", int64_t{i}}, {"payload", payload}}));
      if (i % 500 == 499) store->Flush();
    }
    store->Flush();
    const EventStoreStats stats = store->Stats();
    EXPECT_GT(stats.droppedByBound, 0);
    EXPECT_EQ(stats.droppedByBound - stats.droppedUnsent, 100);  // the acknowledged ones went first
  }
  // The file keeps to its bound (the log's pages are folded back at close), the newest survive.
  EXPECT_LE(std::filesystem::file_size(path), static_cast<uintmax_t>(kBound));
  auto rows = test::ReadEvents(path);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(nlohmann::json::parse(rows.back().params)["n"], 2999);
  const int64_t dropped = test::QueryOne(path, "SELECT value FROM counters WHERE name = 'dropped_events'");
  EXPECT_EQ(dropped + static_cast<int64_t>(rows.size()), 3000);
  EXPECT_EQ(rows.front().id, dropped + 1);  // oldest first
  EXPECT_EQ(test::QueryOne(path, "SELECT value FROM counters WHERE name = 'dropped_unsent_events'"), dropped - 100);
}

TEST(EventStore, AFolderThatCannotHoldTheStoreIsAnError) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "analytics.sqlite");  // a folder where the file should be
  EventStoreOptions options;
  options.path = dir / "analytics.sqlite";
  auto store = EventStore::Open(options);
  ASSERT_FALSE(store.ok());
  EXPECT_NE(store.message().find("analytics store"), std::string::npos);
}

}  // namespace
}  // namespace glyph

// A store that cannot be used (random bytes, a cut file, a folder, a FIFO, another program's
// database) is said once with its file and the reason, besides the dependency check's status,
// and the game goes on with analytics off.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/log.h"
#include "game/analytics/analytics_settings.h"
#include "game/analytics/firebase_analytics_service.h"
#include "tests/analytics/analytics_world.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

using test::AnalyticsWorld;
namespace fs = std::filesystem;

void MakeDatabase(const fs::path& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(UnusableStore, IsSaidOnceWithItsFileAndReasonAndPlayGoesOn) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"random bytes", [](const fs::path& p) { std::ofstream(p) << std::string(8192, '\x5a'); }, "the analytics store {} cannot be read: file is not a database"},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "{} is not a file"},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "{} is not a file"},
      {"another program's database",
       [](const fs::path& p) { MakeDatabase(p, "CREATE TABLE events(x); CREATE TABLE batches(y);"); }, "{} is not an analytics store (no events table)"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    const fs::path store = dir / "analytics.sqlite";
    c.make(store);
    std::string reason = c.reason;  // "{}" stands for the store's file
    reason.replace(reason.find("{}"), 2, store.string());
    LogCapture log;
    {
      AnalyticsWorld world(dir.path());
      auto* analytics = dynamic_cast<FirebaseAnalyticsService*>(Bootstrap::GetService<IAnalytics>());
      ASSERT_NE(analytics, nullptr);
      analytics->LogEvent("played");  // dropped, not thrown
      world.Step(3);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "Analytics are off for this run: "), 1) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Analytics are off for this run: " + reason)) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not resolve all Firebase dependencies: Unavailable")) << c.name;
  }
}

}  // namespace
}  // namespace glyph

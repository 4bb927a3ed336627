// Crash safety: a process logging events through the suite is killed (SIGKILL) at random moments,
// many times, on one store. After every kill the store opens, passes SQLite's integrity check and
// holds every batch the process named as committed, whole.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

#include "game/analytics/sqlite_db.h"
#include "tests/progress/run_process.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

pid_t StartWriter(const std::filesystem::path& dataDir, const std::filesystem::path& errPath) {
  pid_t pid = ::fork();
  if (pid == 0) {
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    ::execl(GLYPH_ANALYTICS_WRITER, GLYPH_ANALYTICS_WRITER, dataDir.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

TEST(AnalyticsCrashSafety, KilledWritersLeaveAWholeStoreWithEveryCommittedBatch) {
  test::TempDir dir;
  { std::ofstream(dir / "analytics-settings.json") << R"({"log_commits": true})"; }
  const auto store = dir / "analytics.sqlite";
  std::mt19937 random(11);
  std::uniform_int_distribution<int> waitMs(0, 150);
  const std::regex committed(R"(analytics: committed batch (\d+) \((\d+) rows\))");
  int64_t batchesSeen = 0;
  for (int kill = 0; kill < 25; ++kill) {
    const auto errPath = dir / ("writer-" + std::to_string(kill) + ".err");
    pid_t pid = StartWriter(dir.path(), errPath);
    // The kill comes while events are being written: after the writer's first commit (a slow
    // start, under a sanitizer say, is waited for on the wall clock), at a random moment.
    const auto startBy = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (test::ReadWhole(errPath).find("committed batch") == std::string::npos &&
           std::chrono::steady_clock::now() < startBy)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(waitMs(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped on its own: " << test::ReadWhole(errPath);

    auto db = SqliteDb::Open(store, SqliteDb::Mode::ReadWriteCreate);
    ASSERT_TRUE(db.ok()) << "after kill " << kill << ": " << db.message();
    auto check = (*db)->Prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check.ok());
    ASSERT_TRUE(*check->Step());
    ASSERT_EQ(check->ColumnText(0), "ok") << "after kill " << kill;

    const std::string err = test::ReadWhole(errPath);
    auto rows = (*db)->Prepare("SELECT rows, (SELECT count(*) FROM events WHERE batch = ?1) FROM batches WHERE id = ?1");
    ASSERT_TRUE(rows.ok());
    for (std::sregex_iterator it(err.begin(), err.end(), committed), end; it != end; ++it) {
      const int64_t batch = std::stoll((*it)[1]);
      const int64_t written = std::stoll((*it)[2]);
      rows->Bind(1, batch);
      auto row = rows->Step();
      ASSERT_TRUE(row.ok() && *row) << "batch " << batch << " named as committed is missing after kill " << kill;
      EXPECT_EQ(rows->ColumnInt(0), written) << "batch " << batch;
      EXPECT_LE(rows->ColumnInt(1), written) << "batch " << batch;  // events; the rest were properties
      EXPECT_GT(rows->ColumnInt(1), 0) << "batch " << batch;
      rows->Reset();
      ++batchesSeen;
    }
  }
  EXPECT_GT(batchesSeen, 25);  // the kills came while batches were being written, not before
}

}  // namespace
}  // namespace glyph

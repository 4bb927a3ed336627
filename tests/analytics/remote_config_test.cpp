// The remote-configuration layer: values fetched from a file or a web address, read by type; a
// cache expiry of 0 always reads the source, a longer one reuses what was fetched; a refusal with
// 429 is a throttled fetch; sources that cannot be read fault the task.
#include "game/analytics/remote_config.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "engine/folders.h"
#include "tests/analytics/loopback_collector.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Each test gets its own temporary directory as the persistent data path, so the document it
// writes and the cache file kept by a fetch sit side by side and vanish with the fixture.
// RemoteConfig is reached through static calls, so its state would outlive a test without the
// Reset in TearDown, which runs before dir_ is destroyed.
class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { Folders::SetPersistentDataPath(dir_.path()); }
  void TearDown() override { RemoteConfig::Reset(); }
  // Turns the callback into a blocking call: the future waits until the handler sets the outcome.
  // The handler holds a reference to the local promise, which is sound because get() keeps this
  // frame alive until then. A fetch that never reported would hang the test, and a second report
  // would throw from set_value.
  FetchTaskOutcome Fetch(double expiryHours) {
    std::promise<FetchTaskOutcome> done;
    RemoteConfig::FetchAsync(expiryHours, [&](FetchTaskOutcome o) { done.set_value(o); });
    return done.get_future().get();
  }
  // The temporary stream truncates the old document and closes at the end of the statement, so the
  // text is written out before the next fetch.
  void WriteDocument(const std::string& text) { std::ofstream(dir_ / "remote.json") << text; }
  test::TempDir dir_;
};

TEST_F(RemoteConfigTest, ReadsValuesByTypeOnceActivated) {
  // 8589934593 is 2^33 + 1: cut to 32 bits it would read as 1, so it proves the whole path is
  // 64-bit.
  WriteDocument(R"({"lives": 5, "speed": 7.25, "title": "Glyph", "night": true, "big": 8589934593})");
  RemoteConfig::SetSource((dir_ / "remote.json").string());
  ASSERT_EQ(Fetch(0), FetchTaskOutcome::Completed);
  EXPECT_EQ(RemoteConfig::Info().status, LastFetchStatus::Success);
  EXPECT_EQ(RemoteConfig::GetValue("lives").LongValue(), 0);  // fetched, not yet active
  ASSERT_TRUE(RemoteConfig::Activate());
  EXPECT_EQ(RemoteConfig::GetValue("lives").LongValue(), 5);
  EXPECT_DOUBLE_EQ(RemoteConfig::GetValue("speed").DoubleValue(), 7.25);
  EXPECT_EQ(RemoteConfig::GetValue("title").StringValue(), "Glyph");
  EXPECT_TRUE(RemoteConfig::GetValue("night").BooleanValue());
  EXPECT_EQ(RemoteConfig::GetValue("big").LongValue(), 8589934593);
  EXPECT_EQ(RemoteConfig::GetValue("absent").StringValue(), "");
  // Keys come back sorted, not in document order, and the lookup of "absent" has not added one.
  EXPECT_EQ(RemoteConfig::Keys(), (std::vector<std::string>{"big", "lives", "night", "speed", "title"}));
}

TEST_F(RemoteConfigTest, ExpiryZeroReadsTheSourceEveryTimeALongerOneReusesTheCache) {
  RemoteConfig::SetSource("file://" + (dir_ / "remote.json").string());
  WriteDocument(R"({"lives": 1})");
  ASSERT_EQ(Fetch(0), FetchTaskOutcome::Completed);
  WriteDocument(R"({"lives": 2})");
  ASSERT_EQ(Fetch(0), FetchTaskOutcome::Completed);
  // One activation follows two fetches, so reading 2 shows that the later fetch replaced the
  // earlier one's pending values.
  RemoteConfig::Activate();
  EXPECT_EQ(RemoteConfig::GetValue("lives").LongValue(), 2);
  const int64_t fetched = RemoteConfig::Info().fetchTimeMs;
  WriteDocument(R"({"lives": 3})");
  ASSERT_EQ(Fetch(12), FetchTaskOutcome::Completed);  // the values of the last fetch are young enough
  // Without this call the old 2 would be read even if the source had been fetched again.
  RemoteConfig::Activate();
  EXPECT_EQ(RemoteConfig::GetValue("lives").LongValue(), 2);
  EXPECT_EQ(RemoteConfig::Info().fetchTimeMs, fetched);
}

// A run killed while it kept fetched values leaves a temporary; the next fetch tidies it.
TEST_F(RemoteConfigTest, AFetchRemovesTheCachesStaleTemporary) {
  const auto stale = dir_ / "remote-config.json.tmp-99-0";
  std::ofstream(stale) << "{\"fetched_ms\":";
  WriteDocument(R"({"lives": 1})");
  RemoteConfig::SetSource((dir_ / "remote.json").string());
  ASSERT_EQ(Fetch(12), FetchTaskOutcome::Completed);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(dir_ / "remote-config.json"));
}

TEST_F(RemoteConfigTest, FromAWebAddressWithItsRefusals) {
  test::LoopbackCollector server;
  RemoteConfig::SetSource(server.url());
  server.SetAnswer(200, R"({"lives": 4})");
  ASSERT_EQ(Fetch(0), FetchTaskOutcome::Completed);
  RemoteConfig::Activate();
  EXPECT_EQ(RemoteConfig::GetValue("lives").LongValue(), 4);

  server.SetAnswer(429, "slow down", "Retry-After: 120\r\n");
  ASSERT_EQ(Fetch(0), FetchTaskOutcome::Completed);
  RemoteFetchInfo info = RemoteConfig::Info();
  EXPECT_EQ(info.status, LastFetchStatus::Failure);
  EXPECT_EQ(info.reason, FetchFailureReason::Throttled);
  // 120 s is 120000 ms; asking for more than 100000 leaves 20 s of slack between the two clock
  // readings.
  EXPECT_GT(info.throttledUntilMs, info.fetchTimeMs + 100 * 1000);

  server.SetAnswer(200, "[not, an, object]");
  ASSERT_EQ(Fetch(0), FetchTaskOutcome::Completed);
  EXPECT_EQ(RemoteConfig::Info().reason, FetchFailureReason::Error);
  // Unlike the 429 and the malformed body, which complete the task and report through Info, a 503
  // faults it.
  server.SetAnswer(503, "down");
  EXPECT_EQ(Fetch(0), FetchTaskOutcome::Faulted);
  EXPECT_EQ(RemoteConfig::GetValue("lives").LongValue(), 4);  // the active values stay
}

TEST_F(RemoteConfigTest, SourcesThatCannotBeReadFaultTheTask) {
  for (const std::string& source : {std::string(""), (dir_ / "missing.json").string(), dir_.path().string(),
                                   std::string("ftp://example.invalid/x.json")}) {
    RemoteConfig::SetSource(source);
    EXPECT_EQ(Fetch(0), FetchTaskOutcome::Faulted) << source;
  }
}

}  // namespace
}  // namespace glyph

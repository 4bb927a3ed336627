// The collector sink against a collector on loopback: every event arrives at least once and every
// batch id is acknowledged once, across an outage in the middle; a sink started later sends what
// an earlier run left in the store; a collector that is not there loses nothing.
#include "game/analytics/http_sink.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "engine/log.h"
#include "game/analytics/event_store.h"
#include "game/analytics/http_client.h"
#include "tests/analytics/loopback_collector.h"
#include "tests/analytics/store_reading.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

std::unique_ptr<EventStore> OpenStore(const std::filesystem::path& path) {
  EventStoreOptions options;
  options.path = path;
  options.durable = false;
  options.batchWindowMs = 5;
  auto store = EventStore::Open(options);
  EXPECT_TRUE(store.ok());
  return store ? std::move(*store) : nullptr;
}

std::unique_ptr<HttpSink> StartSink(const std::filesystem::path& path, const std::string& url) {
  HttpSinkOptions options;
  options.storePath = path;
  options.url = url;
  options.batchEvents = 50;
  options.timeoutMs = 2000;
  options.firstRetryMs = 20;
  options.longestRetryMs = 200;
  options.idleMs = 20;
  auto sink = HttpSink::Start(options);
  EXPECT_TRUE(sink.ok()) << (sink.ok() ? "" : sink.message());
  return sink ? std::move(*sink) : nullptr;
}

void LogTicks(EventStore& store, int from, int to) {
  for (int n = from; n < to; ++n) {
    StoredEvent e;
    e.timeMs = NowUnixMs();
    e.session = "s";
    e.backend = kAnalyticsBackend;
    e.name = "tick";
    e.params = {{"n", int64_t{n}}};
    store.Append(std::move(e));
  }
  store.Flush();
}

// Waits (on the wall clock, bounded) until the collector has acknowledged every event in the store.
bool WaitForAllAcknowledged(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    const int64_t acked = test::QueryOne(path, "SELECT value FROM counters WHERE name = 'sink_acked_through'");
    const int64_t last = test::QueryOne(path, "SELECT max(id) FROM events");
    const int64_t waiting = test::QueryOne(path, "SELECT count(*) FROM sink_outbox");
    if (last > 0 && acked == last && waiting == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

std::set<int64_t> ReceivedTicks(const test::LoopbackCollector& collector) {
  std::set<int64_t> ticks;
  for (const std::string& line : collector.lines()) {
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["name"], "tick");
    EXPECT_EQ(j.size(), 5u) << line;  // time, session, backend, name, params
    ticks.insert(j["params"]["n"].get<int64_t>());
  }
  return ticks;
}

TEST(HttpSink, EveryEventArrivesAndEveryBatchIsAcknowledgedOnceAcrossAnOutage) {
  LogCapture quiet;
  test::TempDir dir;
  const auto path = dir / "analytics.sqlite";
  test::LoopbackCollector collector;
  auto store = OpenStore(path);
  auto sink = StartSink(path, collector.url());
  LogTicks(*store, 0, 300);
  collector.SetOutage(true);
  LogTicks(*store, 300, 600);
  const auto outageEnds = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
  while (std::chrono::steady_clock::now() < outageEnds) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  collector.SetOutage(false);
  LogTicks(*store, 600, 900);
  ASSERT_TRUE(WaitForAllAcknowledged(path));

  const std::set<int64_t> ticks = ReceivedTicks(collector);
  EXPECT_EQ(ticks.size(), 900u);
  EXPECT_EQ(*ticks.begin(), 0);
  EXPECT_EQ(*ticks.rbegin(), 899);
  EXPECT_GT(sink->Stats().failedAttempts, 0);  // the outage was met, and batches were sent again
  for (const auto& [batch, acks] : collector.acknowledged()) {
    EXPECT_FALSE(batch.empty());
    EXPECT_EQ(acks, 1) << "batch " << batch;
  }
  EXPECT_GT(collector.lines().size(), 900u);  // some lines came twice: at least once, not exactly once
}

TEST(HttpSink, WhatARunLeftUnsentIsSentByTheNextRun) {
  LogCapture quiet;
  test::TempDir dir;
  const auto path = dir / "analytics.sqlite";
  {
    // The collector hangs up on every batch: the batch waits in the store.
    test::LoopbackCollector gone;
    const std::string url = gone.url();
    gone.SetOutage(true);
    auto store = OpenStore(path);
    auto sink = StartSink(path, url);
    LogTicks(*store, 0, 120);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (sink->Stats().failedAttempts < 2 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(sink->Stats().failedAttempts, 2);
  }
  EXPECT_GE(test::QueryOne(path, "SELECT count(*) FROM sink_outbox"), 1);
  test::LoopbackCollector collector;
  auto store = OpenStore(path);
  auto sink = StartSink(path, collector.url());
  ASSERT_TRUE(WaitForAllAcknowledged(path));
  EXPECT_EQ(ReceivedTicks(collector).size(), 120u);
}

// A collector may answer a batch with a long body: its 2xx still takes the batch, once.
TEST(HttpSink, ALongAnswerStillAcknowledgesItsBatchOnce) {
  LogCapture quiet;
  test::TempDir dir;
  const auto path = dir / "analytics.sqlite";
  test::LoopbackCollector collector;
  collector.SetAnswer(200, std::string(100 * 1024, 'x'));
  auto store = OpenStore(path);
  auto sink = StartSink(path, collector.url());
  LogTicks(*store, 0, 30);
  ASSERT_TRUE(WaitForAllAcknowledged(path));
  EXPECT_EQ(ReceivedTicks(collector).size(), 30u);
  for (const auto& [batch, acks] : collector.acknowledged()) EXPECT_EQ(acks, 1) << "batch " << batch;
  EXPECT_EQ(sink->Stats().failedAttempts, 0);
}

// A batch that meets failures counts them in the store; the warning names the collector without
// the credentials and the query of its address.
TEST(HttpSink, FailedAttemptsAreCountedAndTheWarningHidesTheAddresssSecrets) {
  LogCapture log;
  test::TempDir dir;
  const auto path = dir / "analytics.sqlite";
  test::LoopbackCollector collector;
  collector.SetOutage(true);
  const std::string plain = collector.url();  // http://127.0.0.1:PORT/events
  const std::string secret = "http://studio:hunter2@" + plain.substr(7) + "?key=letmein#top";
  auto store = OpenStore(path);
  auto sink = StartSink(path, secret);
  LogTicks(*store, 0, 10);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (sink->Stats().failedAttempts < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(sink->Stats().failedAttempts, 3);
  EXPECT_GE(test::QueryOne(path, "SELECT attempts FROM sink_outbox ORDER BY first_event LIMIT 1"), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Analytics collector " + plain + ": "));
  for (const char* hidden : {"studio", "hunter2", "letmein", "#top"}) EXPECT_FALSE(log.Contains(LogLevel::Warning, hidden)) << hidden;
}

// A Retry-After beyond any clock is held to the back-off's ceiling, and delivery goes on after it.
TEST(HttpSink, ARetryAfterOfAnyLengthWaitsAtMostTheCeiling) {
  LogCapture quiet;
  test::TempDir dir;
  const auto path = dir / "analytics.sqlite";
  test::LoopbackCollector collector;
  collector.SetAnswer(503, "", "Retry-After: 100000000000000000000\r\n");
  auto store = OpenStore(path);
  auto sink = StartSink(path, collector.url());
  LogTicks(*store, 0, 10);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (sink->Stats().failedAttempts < 3 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(sink->Stats().failedAttempts, 3);  // three answers within seconds: no wait past the 200 ms ceiling
  collector.SetAnswer(200, "ok");
  ASSERT_TRUE(WaitForAllAcknowledged(path));
}

// A collector that takes the connection and never answers, with a request timeout of a minute:
// at the game's end the request is abandoned once its grace is over, the sink stops, and the batch
// waits in the store for the next start, which sends it.
TEST(HttpSink, AtTheEndARequestNeverAnsweredIsAbandonedAndItsBatchKept) {
  LogCapture quiet;
  test::TempDir dir;
  const auto path = dir / "analytics.sqlite";
  const int silent = ::socket(AF_INET, SOCK_STREAM, 0);  // listens, never accepts, never answers
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(silent, 16), 0);
  socklen_t length = sizeof address;
  ::getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
  {
    auto store = OpenStore(path);
    HttpSinkOptions options;
    options.storePath = path;
    options.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/events";
    options.timeoutMs = 60000;
    options.idleMs = 20;
    auto sink = HttpSink::Start(options);
    ASSERT_TRUE(sink.ok());
    LogTicks(*store, 0, 30);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (test::QueryOne(path, "SELECT count(*) FROM sink_outbox") == 0 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(test::QueryOne(path, "SELECT count(*) FROM sink_outbox"), 1);  // its request is out
    AbandonHttpFrom(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    auto stopped = std::async(std::launch::async, [&] { sink->reset(); });
    // Far inside the request's own minute: the stop did not wait for it.
    EXPECT_EQ(stopped.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    stopped.get();
    KeepHttpExchanges();
  }
  ::close(silent);
  EXPECT_EQ(test::QueryOne(path, "SELECT count(*) FROM sink_outbox"), 1);
  test::LoopbackCollector collector;
  auto store = OpenStore(path);
  auto sink = StartSink(path, collector.url());
  ASSERT_TRUE(WaitForAllAcknowledged(path));
  EXPECT_EQ(ReceivedTicks(collector).size(), 30u);
}

TEST(HttpSink, OnlyWebAddressesAreCollectors) {
  test::TempDir dir;
  for (const char* url : {"file:///tmp/x", "ftp://host/x", "", "127.0.0.1:9/x"}) {
    HttpSinkOptions options;
    options.storePath = dir / "analytics.sqlite";
    options.url = url;
    EXPECT_FALSE(HttpSink::Start(options).ok()) << url;
  }
}

}  // namespace
}  // namespace glyph

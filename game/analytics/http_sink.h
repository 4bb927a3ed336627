// http_sink.h: sends the store's events on to a studio's collector over HTTP, for studios that
// outgrow one machine. Off unless "collector_url" is set. On its own worker thread it POSTs
// batches of events as NDJSON (the lines `glyphrun-analytics export` prints) with the batch's id
// in the "X-Glyph-Batch-Id" header; a batch stays in the store (sink_outbox) until the collector
// answers 2xx, and is sent again, with the same id and events, after a failure (back-off doubling
// up to a ceiling). Delivery is at least once; a collector de-duplicates by batch id.
// docs/analytics.md describes the wire format for a collector's authors.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/result.h"

namespace glyph {

class SqliteDb;

struct HttpSinkOptions {
  std::filesystem::path storePath;
  std::string url;
  int batchEvents = 200;      // events per batch at most
  long timeoutMs = 5000;      // per request
  int firstRetryMs = 500;     // back-off after the first failure, doubled each time
  int longestRetryMs = 60000;
  int idleMs = 1000;          // how often an idle sink looks for new events
};

struct HttpSinkStats {
  int64_t batchesAcknowledged = 0;
  int64_t eventsAcknowledged = 0;
  int64_t failedAttempts = 0;
};

class HttpSink {
 public:
  static Result<std::unique_ptr<HttpSink>> Start(HttpSinkOptions options);
  // Stops after the request in flight (its batch stays in the store if unanswered).
  ~HttpSink();
  HttpSink(const HttpSink&) = delete;
  HttpSink& operator=(const HttpSink&) = delete;

  // New events are in the store: look now instead of at the next idle tick.
  void Nudge();
  HttpSinkStats Stats() const;

  static constexpr const char* kBatchHeader = "X-Glyph-Batch-Id";

 private:
  struct Batch {
    std::string id;
    int64_t firstEvent = 0, lastEvent = 0;
  };
  explicit HttpSink(HttpSinkOptions options);
  void Run();
  // The batch waiting for an answer, or a new one made from the events after the last
  // acknowledged; false when there is nothing to send.
  Result<bool> NextBatch(Batch& batch);
  Result<std::string> BatchBody(const Batch& batch);
  Status Acknowledge(const Batch& batch);
  Status CountAttempt(const Batch& batch);  // sink_outbox.attempts, for whoever reads the store
  bool WaitMs(int ms);  // false when stopping

  HttpSinkOptions options_;
  std::unique_ptr<SqliteDb> db_;
  std::thread worker_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool nudged_ = false;
  HttpSinkStats stats_;
};

}  // namespace glyph

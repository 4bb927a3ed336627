// http_sink.cpp: the sink's outbox in the store and its delivery loop.
#include "game/analytics/http_sink.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "engine/log.h"
#include "game/analytics/event_store.h"
#include "game/analytics/http_client.h"
#include "game/analytics/sqlite_db.h"
#include "game/analytics/stored_event.h"

namespace glyph {

HttpSink::HttpSink(HttpSinkOptions options) : options_(std::move(options)) {}

// Everything that can fail is done here, on the caller's thread, so the caller gets the error and
// no worker starts on a store that cannot be opened.
Result<std::unique_ptr<HttpSink>> HttpSink::Start(HttpSinkOptions options) {
  if (!IsHttpUrl(options.url)) return MakeError("collector_url must be an http:// or https:// address");
  auto db = SqliteDb::Open(options.storePath, SqliteDb::Mode::ReadWriteCreate);
  if (!db) return MakeError("the collector sink cannot open the store: " + db.message());
  GLYPH_TRY(EventStore::PrepareSchema(**db));
  // From here on the store counts events dropped before the collector took them.
  auto mark = (*db)->Prepare("INSERT OR IGNORE INTO counters(name, value) VALUES(?1, 0)");
  // OR IGNORE keeps an existing counter, so a restart goes on from the last acknowledged event
  // instead of sending the whole store again.
  if (!mark) return mark.error();
  GLYPH_TRY(mark->Bind(1, std::string_view(EventStore::kSinkAckedCounter)).Run());
  // The value becomes an SQL LIMIT: 0 would find no events at all, and a negative one means no
  // limit in SQLite.
  options.batchEvents = std::max(options.batchEvents, 1);
  std::unique_ptr<HttpSink> sink(new HttpSink(std::move(options)));
  sink->db_ = std::move(*db);
  // Started last because Run uses db_ at once. The raw pointer stays valid when the unique_ptr is
  // moved to the caller, since the object itself does not move, and the destructor joins before it
  // goes away.
  sink->worker_ = std::thread([s = sink.get()] { s->Run(); });
  return sink;
}

// The join comes before any member is destroyed, so Run can still use db_ and the mutex while it
// finishes. It can last as long as the request in flight, which its timeout or AbandonHttpFrom
// ends.
HttpSink::~HttpSink() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// The flag is remembered: a nudge that arrives while the worker is sending makes its next WaitMs
// return at once instead of being lost.
void HttpSink::Nudge() {
  {
    std::lock_guard lock(mutex_);
    nudged_ = true;
  }
  wake_.notify_all();
}

HttpSinkStats HttpSink::Stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

// Returns early on a stop or a nudge, and uses the nudge up, so one nudge shortens one wait.
bool HttpSink::WaitMs(int ms) {
  std::unique_lock lock(mutex_);
  wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stop_ || nudged_; });
  nudged_ = false;
  return !stop_;
}

Result<bool> HttpSink::NextBatch(Batch& batch) {
  // Takes the write lock at the start, so looking for a waiting batch, choosing the range and
  // writing the new row happen as one step against other writers to the store.
  GLYPH_TRY(db_->Exec("BEGIN IMMEDIATE"));
  // Each return below goes through this, so no path leaves the transaction open; an open one would
  // make the next BEGIN fail.
  auto done = [&](Result<bool> r) -> Result<bool> {
    if (!r) {
      (void)db_->Exec("ROLLBACK");
      return r;
    }
    if (Status c = db_->Exec("COMMIT"); !c) {
      (void)db_->Exec("ROLLBACK");
      return c.error();
    }
    return r;
  };
  {
    // A batch already written down goes first, the oldest events leading. No new batch is made
    // while one waits, so events go out in id order.
    auto waiting = db_->Prepare("SELECT batch_id, first_event, last_event FROM sink_outbox ORDER BY first_event LIMIT 1");
    if (!waiting) return done(waiting.error());
    auto row = waiting->Step();
    if (!row) return done(row.error());
    if (*row) {
      batch = {waiting->ColumnText(0), waiting->ColumnInt(1), waiting->ColumnInt(2)};
      return done(true);
    }
  }
  // LIMIT counts rows, not ids, so gaps do not shrink a batch. With the counter at 400,
  // batchEvents at 200 and ids without gaps, the range is 401 to 600.
  auto range = db_->Prepare(
      "SELECT min(id), max(id) FROM (SELECT id FROM events WHERE id > "
      "(SELECT value FROM counters WHERE name = ?1) ORDER BY id LIMIT ?2)");
  if (!range) return done(range.error());
  range->Bind(1, std::string_view(EventStore::kSinkAckedCounter)).Bind(2, static_cast<int64_t>(options_.batchEvents));
  auto row = range->Step();
  if (!row) return done(row.error());
  // min and max over no rows still give one row, holding nulls: that is how "nothing new" looks.
  if (!*row || range->ColumnIsNull(0)) return done(false);
  batch = {NewSessionId() + "-" + std::to_string(range->ColumnInt(0)), range->ColumnInt(0), range->ColumnInt(1)};
  // The batch is written down before it is sent, so a resend after a crash carries the same id.
  auto add = db_->Prepare("INSERT INTO sink_outbox(batch_id, first_event, last_event, created_ms) VALUES(?1, ?2, ?3, ?4)");
  if (!add) return done(add.error());
  if (Status s = add->Bind(1, batch.id).Bind(2, batch.firstEvent).Bind(3, batch.lastEvent).Bind(4, NowUnixMs()).Run(); !s)
    return done(s.error());
  return done(true);
}

// Reads the events again for each attempt, one JSON line each. Events deleted from the store since
// the batch was made are simply missing, and the result is empty when none is left.
Result<std::string> HttpSink::BatchBody(const Batch& batch) {
  auto stmt = db_->Prepare(
      "SELECT time_ms, session, backend, name, params FROM events WHERE id >= ?1 AND id <= ?2 ORDER BY id");
  if (!stmt) return stmt.error();
  stmt->Bind(1, batch.firstEvent).Bind(2, batch.lastEvent);
  std::string body;
  for (;;) {
    auto more = stmt->Step();
    if (!more) return more.error();
    if (!*more) break;
    body += EventLineJson(stmt->ColumnInt(0), stmt->ColumnText(1), stmt->ColumnText(2), stmt->ColumnText(3),
                          stmt->ColumnText(4));
    body += '\n';
  }
  return body;
}

// Removing the batch and advancing the counter succeed or fail together. If only the removal held,
// NextBatch would pack the same events under a new id and the collector could not recognise the
// repeat. max() keeps the counter from moving back.
Status HttpSink::Acknowledge(const Batch& batch) {
  GLYPH_TRY(db_->Exec("BEGIN IMMEDIATE"));
  auto remove = db_->Prepare("DELETE FROM sink_outbox WHERE batch_id = ?1");
  auto advance = db_->Prepare("UPDATE counters SET value = max(value, ?2) WHERE name = ?1");
  Status s = !remove ? Status(remove.error()) : !advance ? Status(advance.error()) : remove->Bind(1, batch.id).Run();
  if (s) s = advance->Bind(1, std::string_view(EventStore::kSinkAckedCounter)).Bind(2, batch.lastEvent).Run();
  if (s) s = db_->Exec("COMMIT");
  if (!s) (void)db_->Exec("ROLLBACK");
  return s;
}

// Run's back-off does not read this count; it keeps its own, which starts at zero with each run.
Status HttpSink::CountAttempt(const Batch& batch) {
  auto count = db_->Prepare("UPDATE sink_outbox SET attempts = attempts + 1 WHERE batch_id = ?1");
  if (!count) return count.error();
  return count->Bind(1, batch.id).Run();
}

// Each pass takes one batch through NextBatch, BatchBody, PerformHttp and then Acknowledge or a
// back-off. After a success it loops without waiting, so a backlog drains at full speed; the idle
// wait comes when nothing is left. The mutex guards only the flags and statistics and is not held
// during store work or a request.
void HttpSink::Run() {
  std::mt19937 jitter(std::random_device{}());
  int failures = 0;
  std::string lastError;
  while (true) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    Batch batch;
    auto next = NextBatch(batch);
    if (!next) {
      Log::Warning("Analytics collector: the store could not be read: " + next.message());
      if (!WaitMs(options_.idleMs)) return;
      continue;
    }
    if (!*next) {
      if (!WaitMs(options_.idleMs)) return;
      continue;
    }
    auto body = BatchBody(batch);
    if (!body) {
      if (!WaitMs(options_.idleMs)) return;
      continue;
    }
    // Acknowledging moves the counter past the missing events; otherwise this empty batch would
    // stay at the head of the outbox and block those after it.
    if (body->empty()) {  // the bound dropped every event of the batch: nothing is left to send
      (void)Acknowledge(batch);
      continue;
    }
    HttpRequest request;
    request.method = "POST";
    request.url = options_.url;
    request.timeoutMs = options_.timeoutMs;
    request.body = std::move(*body);
    request.keepBody = false;  // only the status answers a batch
    request.headers = {"Content-Type: application/x-ndjson", std::string(kBatchHeader) + ": " + batch.id};
    const HttpExchange answer = PerformHttp(request);
    if (answer.reached && answer.status >= 200 && answer.status < 300) {
      // If marking fails, the row stays in the outbox and the batch goes out again under the same
      // id, which the collector can drop as a repeat.
      if (Status acked = Acknowledge(batch); !acked) {
        Log::Warning("Analytics collector: batch " + batch.id + " was taken but could not be marked: " + acked.message());
      } else {
        std::lock_guard lock(mutex_);
        ++stats_.batchesAcknowledged;
        // Counts the lines sent, not lastEvent - firstEvent + 1, because ids may have gaps.
        stats_.eventsAcknowledged += std::count(request.body.begin(), request.body.end(), '\n');
      }
      if (failures > 0) Log::Info("Analytics collector: delivering again after " + std::to_string(failures) + " failed attempts");
      failures = 0;
      lastError.clear();
      continue;
    }
    const std::string why = answer.reached ? "HTTP " + std::to_string(answer.status) : answer.error;
    // Warns only when the reason changes, so a long outage gives one line instead of one per
    // attempt.
    if (why != lastError)
      Log::Warning("Analytics collector " + UrlForLogs(options_.url) + ": " + why + " (the batch waits in the store)");
    lastError = why;
    if (Status counted = CountAttempt(batch); !counted)
      Log::Warning("Analytics collector: the failed attempt of batch " + batch.id + " could not be counted: " + counted.message());
    {
      std::lock_guard lock(mutex_);
      ++stats_.failedAttempts;
    }
    ++failures;
    // With the defaults the failures give 500, 1000, 2000 ms and so on; the eighth would be 64000
    // and is held at 60000. The shift stops at 20 so a long outage cannot overflow it.
    const int64_t backoff = std::min<int64_t>(options_.longestRetryMs,
                                              static_cast<int64_t>(options_.firstRetryMs) << std::min(failures - 1, 20));
    // Half the back-off is fixed and half random, so many games that lost the same collector do
    // not all return together: a back-off of 1000 ms waits 500 to 1000.
    int64_t waitMs = backoff / 2 + std::uniform_int_distribution<int64_t>(0, backoff / 2)(jitter);
    // A collector may ask for a longer pause, but never longer than the ceiling.
    if (answer.retryAfterSeconds > 0) {
      // The seconds are capped before the multiplication, so a huge header value cannot overflow.
      // With the default ceiling, a request for 120 s becomes 61 s here and 60 s on the next line;
      // the extra second makes up for the rounded-down division.
      const int64_t askedMs = std::min<int64_t>(answer.retryAfterSeconds, options_.longestRetryMs / 1000 + 1) * 1000;
      waitMs = std::min<int64_t>(options_.longestRetryMs, std::max<int64_t>(waitMs, askedMs));
    }
    // A nudge does not cut a back-off short: wait the whole time unless stopping.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    std::unique_lock lock(mutex_);
    // A nudge during this wait leaves nudged_ set for the next WaitMs. The lock is released at the
    // end of the pass, before the top of the loop takes it again.
    if (wake_.wait_until(lock, until, [&] { return stop_; })) return;
  }
}

}  // namespace glyph

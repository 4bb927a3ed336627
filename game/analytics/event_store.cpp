// event_store.cpp: the store's schema, its worker and the size bound.
#include "game/analytics/event_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/log.h"
#include "game/analytics/sqlite_db.h"

namespace glyph {
namespace {

// Below this the bound could not even hold the schema; smaller settings are raised to it.
constexpr int64_t kSmallestBound = 64 * 1024;
// Dropping stops at this share of the bound, so a full store drops in steps, not on every batch.
constexpr double kDropTarget = 0.9;

// Runs on every opening: IF NOT EXISTS leaves the tables of an existing file as they are, so
// editing a column here changes new files only. events.batch holds the id of the batches row
// written in the same transaction.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS events(
  id INTEGER PRIMARY KEY,
  time_ms INTEGER NOT NULL,
  session TEXT NOT NULL,
  backend TEXT NOT NULL,
  name TEXT NOT NULL,
  params TEXT NOT NULL DEFAULT '{}',
  batch INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS events_by_time ON events(time_ms);
CREATE TABLE IF NOT EXISTS user_properties(
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL,
  backend TEXT NOT NULL,
  session TEXT NOT NULL,
  time_ms INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS batches(
  id INTEGER PRIMARY KEY,
  committed_ms INTEGER NOT NULL,
  rows INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS counters(
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS sink_outbox(
  batch_id TEXT PRIMARY KEY,
  first_event INTEGER NOT NULL,
  last_event INTEGER NOT NULL,
  created_ms INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0);
)sql";

// The first call for a name inserts the amount and later ones add to it: 7 and then 5 leaves 12.
// It runs inside the caller's transaction, so a rollback takes the count back too.
Status AddToCounter(SqliteDb& db, const char* name, int64_t amount) {
  auto stmt = db.Prepare(
      "INSERT INTO counters(name, value) VALUES(?1, ?2) "
      "ON CONFLICT(name) DO UPDATE SET value = value + excluded.value");
  if (!stmt) return stmt.error();
  return stmt->Bind(1, std::string_view(name)).Bind(2, amount).Run();
}

}  // namespace

Status EventStore::PrepareSchema(SqliteDb& db) {
  // Incremental vacuum only takes on a fresh file, before its first table: it lets the bound
  // give pages back to the file system instead of keeping a file of the largest size ever held.
  GLYPH_TRY(db.Exec("PRAGMA auto_vacuum = INCREMENTAL"));
  auto mode = db.Prepare("PRAGMA journal_mode = WAL");
  if (!mode) return mode.error();
  auto row = mode->Step();
  if (!row) return row.error();
  if (!*row || mode->ColumnText(0) != "wal") return MakeError("the store cannot use a write-ahead log");
  // Limits the log file left behind after a checkpoint to 4 MiB (4 * 1024 * 1024).
  GLYPH_TRY(db.Exec("PRAGMA journal_size_limit = 4194304"));
  GLYPH_TRY(db.Exec(kSchema));
  // Set last, so the version is only written once all the statements above have succeeded.
  return db.Exec("PRAGMA user_version = 1");
}

Result<std::unique_ptr<EventStore>> EventStore::Open(EventStoreOptions options) {
  std::error_code ec;
  // The error code is not examined: if the folder is still missing, opening the database below
  // fails and reports it.
  if (options.path.has_parent_path()) std::filesystem::create_directories(options.path.parent_path(), ec);
  auto db = SqliteDb::Open(options.path, SqliteDb::Mode::ReadWriteCreate);
  if (!db) return MakeError("analytics store " + db.message());
  if (Status schema = PrepareSchema(**db); !schema)
    return MakeError("analytics store " + options.path.string() + ": " + schema.message());
  // FULL makes each commit durable against a power cut too; NORMAL still survives a killed process.
  if (Status sync = (*db)->Exec(options.durable ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL"); !sync)
    return sync.error();
  options.maxBytes = std::max(options.maxBytes, kSmallestBound);
  // A limit of 0 would keep the loop in Run from ever advancing, as it steps by batchLimit.
  options.batchLimit = std::max<size_t>(options.batchLimit, 1);
  std::unique_ptr<EventStore> store(new EventStore(std::move(options)));
  store->db_ = std::move(*db);
  // Started last, because Run uses db_ and options_ at once. The raw pointer stays valid when the
  // unique_ptr is moved, since the store itself does not move.
  store->worker_ = std::thread([s = store.get()] { s->Run(); });
  return store;
}

EventStore::EventStore(EventStoreOptions options) : options_(std::move(options)) {}

// Closing loses nothing that is queued: Run returns only once stop_ is set and the queue is empty,
// and join waits for those last commits to be tried before the members go.
EventStore::~EventStore() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void EventStore::Append(StoredEvent event) {
  bool wasEmpty;
  {
    std::lock_guard lock(mutex_);
    // When the queue is full the newest event is the one refused, and it does not count in
    // appended_, so Flush never waits for it. Queued user properties take up room under the same
    // limit.
    if (queue_.size() >= options_.queueLimit) {
      ++stats_.droppedByQueue;
      return;
    }
    wasEmpty = queue_.empty();
    queue_.push_back(Write{false, std::move(event), {}});
    ++appended_;
  }
  // The worker only sleeps on an empty queue; waking it for every event would cost a system call.
  if (wasEmpty) wake_.notify_one();
}

// Shares the queue with events, so both are written in the order they were made. The queue limit
// is not applied here: a property is queued even while Append refuses events.
void EventStore::SetUserProperty(std::string name, std::string value, std::string backend, std::string session) {
  StoredEvent property;
  property.timeMs = NowUnixMs();
  property.name = std::move(name);
  property.backend = std::move(backend);
  property.session = std::move(session);
  bool wasEmpty;
  {
    std::lock_guard lock(mutex_);
    wasEmpty = queue_.empty();
    queue_.push_back(Write{true, std::move(property), std::move(value)});
    ++appended_;
  }
  if (wasEmpty) wake_.notify_one();
}

void EventStore::Flush() {
  std::unique_lock lock(mutex_);
  // Only writes queued before this call are waited for. With appended_ at 120 and done_ at 100 the
  // wait ends when done_ reaches 120, however many arrive meanwhile.
  const uint64_t target = appended_;
  flushing_ = true;
  wake_.notify_one();
  // The wait releases the mutex, which the worker needs to take the queue. done_ also counts
  // writes of a failed batch, so a return means they were handled, not that they are on disk.
  committed_.wait(lock, [&] { return done_ >= target || !worker_.joinable(); });
  flushing_ = false;
}

EventStoreStats EventStore::Stats() const {
  std::lock_guard lock(mutex_);
  return stats_;
}

// The worker's loop, and the only place that calls Commit. The mutex guards the queue and the
// counters but is released during database work, so callers can append while a transaction runs.
void EventStore::Run() {
  std::vector<Write> taken, batch;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    // stop_ alone does not end the loop; what is still queued is committed first.
    if (queue_.empty() && stop_) return;
    // Gather a little longer, so one transaction carries many events; a flush or a full batch
    // commits at once.
    if (!stop_ && !flushing_ && queue_.size() < options_.batchLimit) {
      wake_.wait_for(lock, std::chrono::milliseconds(options_.batchWindowMs),
                     [&] { return stop_ || flushing_ || queue_.size() >= options_.batchLimit; });
    }
    // The whole queue changes hands in O(1): the game's appends never wait behind a copy.
    taken.clear();
    // The queue receives the cleared vector in exchange, so its capacity is used again for the
    // next events.
    std::swap(taken, queue_);
    lock.unlock();
    // One transaction per batchLimit writes: 250 taken with a limit of 100 become batches of 100,
    // 100 and 50.
    for (size_t from = 0; from < taken.size(); from += options_.batchLimit) {
      const size_t to = std::min(taken.size(), from + options_.batchLimit);
      batch.assign(std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(from)),
                   std::make_move_iterator(taken.begin() + static_cast<std::ptrdiff_t>(to)));
      Commit(batch);
      batch.clear();
    }
    lock.lock();
    // Raised only after every batch of this round, and under the mutex, so a waiting Flush cannot
    // miss the change.
    done_ += taken.size();
    committed_.notify_all();
  }
}

void EventStore::Commit(std::vector<Write>& writes) {
  int64_t batchId = 0;
  // Properties are left out, because the statistics count events only, while the log line and
  // onCommit get the number of all writes.
  const size_t events = std::count_if(writes.begin(), writes.end(), [](const Write& w) { return !w.isProperty; });
  Status written = WriteBatch(writes, batchId);
  if (!written) {
    (void)db_->Exec("ROLLBACK");
    Log::Error("Analytics store: a batch of " + std::to_string(writes.size()) + " writes was lost: " + written.message());
    std::lock_guard lock(mutex_);
    stats_.failedWrites += static_cast<int64_t>(events);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    stats_.committedEvents += static_cast<int64_t>(events);
    ++stats_.batches;
  }
  // Called on the worker thread with the mutex free, so the callback may append. It must not call
  // Flush: done_ rises only after this returns, and the worker would wait for itself.
  if (options_.onCommit) options_.onCommit(batchId, writes.size());
}

// Writes one batch as a single transaction. Any early error return leaves the transaction open,
// and Commit rolls it back, so a batch is stored whole or not at all.
Status EventStore::WriteBatch(std::vector<Write>& writes, int64_t& batchId) {
  // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
  // through the batch.
  GLYPH_TRY(db_->Exec("BEGIN IMMEDIATE"));
  auto batch = db_->Prepare("INSERT INTO batches(committed_ms, rows) VALUES(?1, ?2)");
  if (!batch) return batch.error();
  GLYPH_TRY(batch->Bind(1, NowUnixMs()).Bind(2, static_cast<int64_t>(writes.size())).Run());
  // Has to be read before the event inserts below, which change the last insert id.
  batchId = db_->LastInsertId();

  auto event = db_->Prepare(
      "INSERT INTO events(time_ms, session, backend, name, params, batch) VALUES(?1, ?2, ?3, ?4, ?5, ?6)");
  if (!event) return event.error();
  // The row is replaced when the name exists, so of two values for one property in a batch the
  // later stays.
  auto property = db_->Prepare(
      "INSERT INTO user_properties(name, value, backend, session, time_ms) VALUES(?1, ?2, ?3, ?4, ?5) "
      "ON CONFLICT(name) DO UPDATE SET value = excluded.value, backend = excluded.backend, "
      "session = excluded.session, time_ms = excluded.time_ms");
  if (!property) return property.error();
  for (Write& w : writes) {
    const StoredEvent& e = w.event;
    if (w.isProperty) {
      GLYPH_TRY(property->Bind(1, e.name).Bind(2, w.value).Bind(3, e.backend).Bind(4, e.session).Bind(5, e.timeMs).Run());
    } else {
      // An event without a session of its own gets the store's.
      GLYPH_TRY(event->Bind(1, e.timeMs).Bind(2, e.session.empty() ? options_.session : e.session).Bind(3, e.backend).Bind(4, e.name)
                    .Bind(5, ParamsJson(e.params)).Bind(6, batchId).Run());
    }
  }
  int64_t dropped = 0, droppedUnsent = 0;
  // Inside the transaction, so new rows count towards the size, and the deletions commit or roll
  // back together with them.
  GLYPH_TRY(EnforceBound(dropped, droppedUnsent));
  GLYPH_TRY(db_->Exec("COMMIT"));
  // Counted only after COMMIT, so a batch that was rolled back reports no drops.
  if (dropped > 0) {
    std::lock_guard lock(mutex_);
    stats_.droppedByBound += dropped;
    stats_.droppedUnsent += droppedUnsent;
  }
  return {};
}

Status EventStore::EnforceBound(int64_t& dropped, int64_t& droppedUnsent) {
  auto pageSize = db_->QueryInt("PRAGMA page_size");
  auto pages = db_->QueryInt("PRAGMA page_count");
  auto freePages = db_->QueryInt("PRAGMA freelist_count");
  if (!pageSize || !pages || !freePages) return MakeError("the store's size cannot be read");
  // Free pages are left out, as SQLite fills them again before the file grows.
  const int64_t used = (*pages - *freePages) * *pageSize;
  if (used <= options_.maxBytes) return {};

  auto count = db_->QueryInt("SELECT count(*) FROM events");
  if (!count) return count.error();
  if (*count == 0) return {};
  // The oldest events go, as many as bring the file to the target at the store's mean row size.
  const double perEvent = static_cast<double>(used) / static_cast<double>(*count);
  const double excess = static_cast<double>(used) - kDropTarget * static_cast<double>(options_.maxBytes);
  // With a bound of 1,000,000 bytes and 1,100 events in 1,100,000 bytes, a row averages 1,000 and
  // the excess over 900,000 is 200,000, so 200 events go. Past the size check the excess is above
  // zero, so drop is at least 1 and the offset below is never negative.
  const int64_t drop = std::min<int64_t>(*count, static_cast<int64_t>(std::ceil(excess / perEvent)));

  // Finds the id of the last event to go by position, since ids may have gaps: for 200 drops it
  // skips 199 rows.
  auto cutoff = db_->Prepare("SELECT id FROM events ORDER BY id LIMIT 1 OFFSET ?1");
  if (!cutoff) return cutoff.error();
  cutoff->Bind(1, drop - 1);
  auto row = cutoff->Step();
  if (!row) return row.error();
  if (!*row) return {};
  const int64_t lastDropped = cutoff->ColumnInt(0);
  // The statement was stepped once and is still open; its read ends here, before the rows are
  // deleted.
  cutoff->Reset();

  // Events a collector has not acknowledged are dropped too (the bound wins), and counted apart.
  auto acked = db_->Prepare("SELECT value FROM counters WHERE name = ?1");
  if (!acked) return acked.error();
  acked->Bind(1, std::string_view(kSinkAckedCounter));
  auto ackedRow = acked->Step();
  if (!ackedRow) return ackedRow.error();
  if (*ackedRow) {
    const int64_t through = acked->ColumnInt(0);
    // With events acknowledged through id 500 and 620 the last to go, ids 501 to 620 count as
    // unsent. If 700 was acknowledged, the range is empty and the count is 0.
    auto unsent = db_->Prepare("SELECT count(*) FROM events WHERE id > ?1 AND id <= ?2");
    if (!unsent) return unsent.error();
    unsent->Bind(1, through).Bind(2, lastDropped);
    auto unsentRow = unsent->Step();
    if (!unsentRow) return unsentRow.error();
    droppedUnsent = *unsentRow ? unsent->ColumnInt(0) : 0;
  }
  acked->Reset();

  auto remove = db_->Prepare("DELETE FROM events WHERE id <= ?1");
  if (!remove) return remove.error();
  GLYPH_TRY(remove->Bind(1, lastDropped).Run());
  dropped = drop;
  // Removes batch rows older than the oldest event left: if that one belongs to batch 40, rows
  // below 40 go. With no events left the minimum becomes 0 and no batch row is removed.
  GLYPH_TRY(db_->Exec("DELETE FROM batches WHERE id < (SELECT coalesce(min(batch), 0) FROM events)"));
  // Kept in the database as well as in stats_, so the total outlasts this run.
  GLYPH_TRY(AddToCounter(*db_, kDroppedCounter, dropped));
  if (droppedUnsent > 0) GLYPH_TRY(AddToCounter(*db_, kDroppedUnsentCounter, droppedUnsent));
  // Without a page count this releases the whole free list, including the pages the deletions
  // above have just emptied.
  return db_->Exec("PRAGMA incremental_vacuum");
}

}  // namespace glyph

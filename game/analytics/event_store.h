// event_store.h: our analytics suite's store, analytics.sqlite in the persistent-data folder. One
// worker thread writes what the game logs in batched transactions (WAL journal), so a frame never
// waits on the disk; a crash loses at most the batch not yet committed and never corrupts the
// file. The store is bounded: past its size the oldest events are dropped and counted.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/result.h"
#include "game/analytics/stored_event.h"

namespace glyph {

class SqliteDb;

struct EventStoreOptions {
  std::filesystem::path path;                 // the database file
  int64_t maxBytes = 50ll * 1024 * 1024;      // the bound on what the file holds
  int batchWindowMs = 50;                     // how long a batch gathers events after its first
  size_t batchLimit = 512;                    // a batch this big commits at once
  size_t queueLimit = 100000;                 // events waiting in memory; more are dropped, counted
  bool durable = true;                        // each commit reaches the disk before it counts
  std::string session;                        // stored for events that name none (saves a copy per event)
  // Called on the worker thread after each batch committed (its id and how many rows it wrote).
  std::function<void(int64_t batchId, size_t rows)> onCommit;
};

// What the store has done since it was opened (dropped counts since the file was made are in
// the file itself, in the counters table).
struct EventStoreStats {
  int64_t committedEvents = 0;
  int64_t batches = 0;
  int64_t droppedByBound = 0;   // oldest events removed to keep the file under its bound
  int64_t droppedUnsent = 0;    // of those, events a collector had not acknowledged yet
  int64_t droppedByQueue = 0;   // events refused because the writer fell far behind
  int64_t failedWrites = 0;     // events lost to a failed transaction (a full disk, say)
};

class EventStore {
 public:
  static Result<std::unique_ptr<EventStore>> Open(EventStoreOptions options);
  // Commits what is still queued, then stops the worker.
  ~EventStore();
  EventStore(const EventStore&) = delete;
  EventStore& operator=(const EventStore&) = delete;

  // Any thread; takes a lock for one append and never touches the disk. An event without a
  // session gets the store's.
  void Append(StoredEvent event);
  void SetUserProperty(std::string name, std::string value, std::string backend, std::string session);
  // Blocks until everything appended so far is committed (shutdown, tools, tests).
  void Flush();
  EventStoreStats Stats() const;
  const std::filesystem::path& path() const { return options_.path; }

  // The schema every connection to the store expects (made if absent); the counters' names.
  static Status PrepareSchema(SqliteDb& db);
  static constexpr const char* kDroppedCounter = "dropped_events";
  static constexpr const char* kDroppedUnsentCounter = "dropped_unsent_events";
  static constexpr const char* kSinkAckedCounter = "sink_acked_through";  // last event id a collector took

 private:
  struct Write {
    bool isProperty = false;
    StoredEvent event;      // a property keeps its name, backend and session here
    std::string value;      // a property's value
  };
  explicit EventStore(EventStoreOptions options);
  void Run();
  void Commit(std::vector<Write>& writes);
  Status WriteBatch(std::vector<Write>& writes, int64_t& batchId);
  Status EnforceBound(int64_t& dropped, int64_t& droppedUnsent);

  EventStoreOptions options_;
  std::unique_ptr<SqliteDb> db_;
  std::thread worker_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;      // the worker waits here for writes
  std::condition_variable committed_; // Flush waits here
  std::vector<Write> queue_;
  uint64_t appended_ = 0;  // writes accepted (under mutex_)
  uint64_t done_ = 0;      // writes the worker finished with, committed or lost (under mutex_)
  bool flushing_ = false;
  bool stop_ = false;
  EventStoreStats stats_;  // under mutex_
};

}  // namespace glyph

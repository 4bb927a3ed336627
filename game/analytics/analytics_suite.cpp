// analytics_suite.cpp: the store's owner and the suite's operations.
#include "game/analytics/analytics_suite.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "engine/log.h"
#include "game/analytics/analytics_report.h"
#include "game/analytics/http_client.h"
#include "game/analytics/http_sink.h"
#include "game/analytics/remote_config.h"
#include "game/analytics/sqlite_db.h"

namespace glyph {
namespace {

struct StorageState {
  std::mutex mutex;
  std::unique_ptr<EventStore> store;
  std::unique_ptr<HttpSink> sink;
  std::atomic<HttpSink*> liveSink{nullptr};  // read by the store's worker after each commit
  std::optional<AnalyticsSettings> settings;
  std::string session = NewSessionId();
  // At exit the store goes first: its last commits may still nudge the sink.
  ~StorageState() {
    store.reset();
    sink.reset();
  }
};
StorageState& Storage() {
  static StorageState state;
  return state;
}

std::atomic<bool> g_collection{false};

// Checks in flight; joined at exit (a check takes milliseconds). Made after the storage, so it
// goes first at exit while the storage still lives.
struct Checks {
  Checks() { Storage(); }
  ~Checks() { JoinAll(); }
  void JoinAll() {
    std::vector<std::thread> running;
    {
      std::lock_guard lock(mutex);
      running.swap(threads);
    }
    for (std::thread& t : running) t.join();
  }
  std::mutex mutex;
  std::vector<std::thread> threads;
};
Checks& RunningChecks() {
  static Checks checks;
  return checks;
}

// Said once a run for each store: the dependency check's status names no file and no reason. The
// reason is the one the store's reader gives (what it is, whose database), else the error met.
void SayStoreUnusable(const std::filesystem::path& path, std::string why) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> told;
  std::lock_guard lock(mutex);
  if (!told.insert(path).second) return;
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) {
    if (auto read = OpenStoreForReading(path); !read) why = read.message();
  }
  if (why.find(path.string()) == std::string::npos) why = path.string() + ": " + why;
  Log::Error("Analytics are off for this run: " + why);
}

SuiteDependencyStatus ProbeStore(const std::filesystem::path& path) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    SayStoreUnusable(path, "its folder cannot be made: " + ec.message());
    return SuiteDependencyStatus::UnavailableMissing;
  }
  std::string error;
  EventStore* store = AnalyticsStorage::Acquire(&error);
  if (!store) {
    SayStoreUnusable(path, error);
    return std::filesystem::exists(path.parent_path()) ? SuiteDependencyStatus::UnavailablePermission
                                                       : SuiteDependencyStatus::UnavailableMissing;
  }
  // The store answers reads on its own connection; a write is proved by a transaction that
  // takes the write lock and gives it back.
  auto db = SqliteDb::Open(path, SqliteDb::Mode::ReadWriteCreate);
  if (!db) {
    SayStoreUnusable(path, db.message());
    return SuiteDependencyStatus::UnavailablePermission;
  }
  Status write = (*db)->Exec("BEGIN IMMEDIATE");
  if (write) write = (*db)->Exec("ROLLBACK");
  if (!write) {
    SayStoreUnusable(path, write.message());
    return SuiteDependencyStatus::UnavailablePermission;
  }
  return SuiteDependencyStatus::Available;
}

}  // namespace

std::string_view DependencyStatusName(SuiteDependencyStatus status) {
  switch (status) {
    case SuiteDependencyStatus::Available: return "Available";
    case SuiteDependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case SuiteDependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case SuiteDependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

AnalyticsParameter MakeParameter(std::string name, std::string value) { return {std::move(name), std::move(value)}; }
AnalyticsParameter MakeParameter(std::string name, int64_t value) { return {std::move(name), value}; }
AnalyticsParameter MakeParameter(std::string name, double value) { return {std::move(name), value}; }

EventStore* AnalyticsStorage::Acquire(std::string* error) {
  StorageState& s = Storage();
  std::unique_lock lock(s.mutex);
  const std::filesystem::path path = AnalyticsStorePath();
  if (s.store && s.store->path() == path) return s.store.get();
  if (s.store) {
    // The data folder changed (a test, a tool that points at another folder): the old store is
    // closed, what it holds committed, and the new folder's store opened.
    s.liveSink.store(nullptr, std::memory_order_release);
    auto oldStore = std::move(s.store);
    auto oldSink = std::move(s.sink);
    lock.unlock();
    oldStore.reset();
    oldSink.reset();
    lock.lock();
    if (s.store) return s.store.get();
  }
  const AnalyticsSettings settings = s.settings ? *s.settings : LoadAnalyticsSettings();
  EventStoreOptions options;
  options.path = path;
  options.session = s.session;
  options.maxBytes = settings.storeMaxBytes;
  const bool logCommits = settings.logCommits;
  options.onCommit = [logCommits, &s](int64_t batchId, size_t rows) {
    if (logCommits) {
      // The crash test reads these lines: a batch named here is on disk.
      std::fprintf(stderr, "analytics: committed batch %lld (%zu rows)\n", static_cast<long long>(batchId), rows);
      std::fflush(stderr);
    }
    if (HttpSink* sink = s.liveSink.load(std::memory_order_acquire)) sink->Nudge();
  };
  auto store = EventStore::Open(std::move(options));
  if (!store) {
    if (error) *error = store.message();
    return nullptr;
  }
  s.store = std::move(*store);
  if (!settings.collectorUrl.empty()) {
    HttpSinkOptions sinkOptions;
    sinkOptions.storePath = path;
    sinkOptions.url = settings.collectorUrl;
    sinkOptions.batchEvents = settings.collectorBatchEvents;
    sinkOptions.timeoutMs = settings.collectorTimeoutMs;
    auto sink = HttpSink::Start(std::move(sinkOptions));
    if (!sink) {
      Log::Error("Analytics collector: " + sink.message());
    } else {
      s.sink = std::move(*sink);
      s.liveSink.store(s.sink.get(), std::memory_order_release);
    }
  }
  return s.store.get();
}

EventStore* AnalyticsStorage::Current() {
  std::lock_guard lock(Storage().mutex);
  return Storage().store.get();
}

const std::string& AnalyticsStorage::Session() { return Storage().session; }

void AnalyticsStorage::CloseAtExit(std::chrono::milliseconds grace) {
  AbandonHttpFrom(std::chrono::steady_clock::now() + grace);
  RemoteConfig::StopFetches();
  Close();
}

void AnalyticsStorage::Close() {
  std::unique_ptr<EventStore> store;
  std::unique_ptr<HttpSink> sink;
  {
    std::lock_guard lock(Storage().mutex);
    Storage().liveSink.store(nullptr, std::memory_order_release);
    sink = std::move(Storage().sink);
    store = std::move(Storage().store);
  }
  store.reset();  // its destructor commits what is queued; no commit calls the sink after it
  sink.reset();   // after the request in flight; what is unsent waits in the store
}

void AnalyticsStorage::UseSettings(const AnalyticsSettings& settings) {
  std::lock_guard lock(Storage().mutex);
  Storage().settings = settings;
}

AnalyticsSettings AnalyticsStorage::Settings() {
  {
    std::lock_guard lock(Storage().mutex);
    if (Storage().settings) return *Storage().settings;
  }
  return LoadAnalyticsSettings();
}

void AnalyticsSuite::CheckAndFixDependenciesAsync(std::function<void(SuiteDependencyStatus)> done) {
  Checks& checks = RunningChecks();
  std::lock_guard lock(checks.mutex);
  checks.threads.emplace_back([done = std::move(done)] {
    const SuiteDependencyStatus status = ProbeStore(AnalyticsStorePath());
    if (done) done(status);
  });
}

void AnalyticsSuite::SetAnalyticsCollectionEnabled(bool enabled) { g_collection.store(enabled, std::memory_order_relaxed); }
bool AnalyticsSuite::collectionEnabled() { return g_collection.load(std::memory_order_relaxed); }

void AnalyticsSuite::LogEvent(std::string_view name) { LogEvent(name, {}); }

void AnalyticsSuite::LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters) {
  EventStore* store = AnalyticsStorage::Current();
  if (!store) throw AnalyticsSuiteError("the analytics suite is not initialised (no store)");
  if (!collectionEnabled()) return;
  StoredEvent event;
  event.timeMs = NowUnixMs();
  event.backend = kAnalyticsBackend;  // the session is the store's own
  event.name = std::string(name);
  event.params = std::move(parameters);
  store->Append(std::move(event));
}

void AnalyticsSuite::SetUserProperty(std::string_view name, std::string_view value) {
  EventStore* store = AnalyticsStorage::Current();
  if (!store) return;
  store->SetUserProperty(std::string(name), std::string(value), kAnalyticsBackend, AnalyticsStorage::Session());
}

void AnalyticsSuite::Reset() {
  RunningChecks().JoinAll();
  g_collection.store(false);
}

}  // namespace glyph

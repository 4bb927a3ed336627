// remote_config.cpp: fetching, the cache file and the typed reads.
#include "game/analytics/remote_config.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/web_request.h"
#include "game/analytics/http_client.h"
#include "game/analytics/stored_event.h"
#include "game/core/json_document.h"

namespace glyph {
namespace {

// Fetches a JSON object of settings on worker threads and serves its values as text, which
// RemoteValue converts on reading. A fetch takes the cache file while it is young enough,
// otherwise it reads the source and rewrites the cache. Its values wait in `fetched` and become
// readable only when Activate copies them to `active`. One mutex guards the shared state and is
// released during file and network work, so reads do not wait for a fetch. StopFetches and Reset
// mark fetches as cancelled, then join the workers.
constexpr int64_t kDefaultThrottleMs = 60 * 1000;

struct ConfigState {
  std::mutex mutex;
  RemoteConfigSettings settings;
  std::string source;
  std::map<std::string, std::string> fetched, active;
  bool fetchedNew = false;
  RemoteFetchInfo info;
  // Raised before a worker starts and lowered once its Fetch has returned; Info reports Pending
  // while it is above zero.
  int inFlight = 0;
  bool cancel = false;
  std::vector<std::thread> workers;
  ~ConfigState() { JoinAll(); }
  void JoinAll() {
    std::vector<std::thread> running;
    {
      std::lock_guard lock(mutex);
      // Swapped out so that the joins run without the mutex; a worker needs it to finish, and
      // joining under it would deadlock.
      running.swap(workers);
    }
    for (std::thread& t : running) t.join();
  }
};
ConfigState& State() {
  static ConfigState state;
  return state;
}

std::filesystem::path CachePath() { return Folders::PersistentDataPath() / "remote-config.json"; }

// The outcome of one read: with neither flag set, `text` holds the document.
struct Read {
  bool faulted = false;
  bool throttled = false;
  int64_t throttledUntil = 0;
  std::string text;
};

Read ReadSource(const std::string& source) {
  Read r;
  if (IsHttpUrl(source)) {
    HttpRequest request;
    request.url = source;
    request.maxResponseBytes = kJsonDocumentLimit;
    const HttpExchange answer = PerformHttp(request);
    if (answer.reached && answer.status == 429) {
      r.throttled = true;
      // A Retry-After of 120 seconds gives now plus 120000 ms; without a positive value the wait
      // is 60000 ms.
      r.throttledUntil = NowUnixMs() + (answer.retryAfterSeconds > 0 ? answer.retryAfterSeconds * 1000 : kDefaultThrottleMs);
    } else if (answer.reached && answer.status >= 200 && answer.status < 300) {
      r.text = answer.body;
    } else {
      // No answer, or a status that is neither 2xx nor 429, such as 404, ends here.
      r.faulted = true;
    }
    return r;
  }
  std::filesystem::path path;
  std::string why;
  if (!WebRequest::LocalPath(source, path, why)) {
    r.faulted = true;
    return r;
  }
  if (path.is_relative()) path = Folders::DataPath() / path;
  auto text = ReadJsonFile(path);
  if (!text) {
    Log::Warning("Remote configuration: " + text.message());
    r.faulted = true;
  } else {
    r.text = std::move(*text);
  }
  return r;
}

// Returns false for a cache that is absent, malformed or too old, and the caller then goes to the
// source. `values` is changed only on success.
bool ReadCache(double expiryHours, std::map<std::string, std::string>& values, int64_t& fetchedMs) {
  if (expiryHours <= 0) return false;
  auto text = ReadJsonFile(CachePath());
  if (!text) return false;
  auto parsed = ParseJsonDocument(*text);
  if (!parsed) return false;
  nlohmann::json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("fetched_ms") || !doc["fetched_ms"].is_number_integer() ||
      !doc.contains("values") || !doc["values"].is_object())
    return false;
  fetchedMs = doc["fetched_ms"].get<int64_t>();
  const double ageHours = static_cast<double>(NowUnixMs() - fetchedMs) / 3600000.0;
  // A file 90 minutes old has an age of 1.5 hours: used with an expiry of 2, refused with 1.5. A
  // negative age means the clock was set back since the write, and such a file is not used.
  if (ageHours < 0 || ageHours >= expiryHours) return false;
  values.clear();
  for (auto& [k, v] : doc["values"].items()) values[k] = v.is_string() ? v.get<std::string>() : v.dump();
  return true;
}

// Bytes that are not valid UTF-8 are replaced, because dump would otherwise throw. A failed write
// is ignored, as the fetch still has its values in memory.
void WriteCache(const std::map<std::string, std::string>& values, int64_t fetchedMs) {
  nlohmann::json doc;
  doc["fetched_ms"] = fetchedMs;
  doc["values"] = values;
  (void)WriteFileAtomic(CachePath(), doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

FetchTaskOutcome Fetch(double expiryHours) {
  ConfigState& s = State();
  std::string source;
  {
    std::lock_guard lock(s.mutex);
    source = s.source;
  }
  std::map<std::string, std::string> values;
  int64_t fetchedMs = 0;
  RemoteFetchInfo info;
  // A run killed while it kept its values leaves only the temporary; the folder's writer tidies.
  if (DataFolderLock::MayTidy(CachePath().parent_path())) RemoveStaleAtomicTemps(CachePath());
  // Tried before the source is looked at, so a fresh cache serves even when no source is set.
  if (ReadCache(expiryHours, values, fetchedMs)) {
    info.fetchTimeMs = fetchedMs;
  } else {
    if (source.empty()) return FetchTaskOutcome::Faulted;
    const Read read = ReadSource(source);
    if (read.faulted) return FetchTaskOutcome::Faulted;
    if (read.throttled) {
      // Throttling, like a refused document below, ends as Completed with the failure in Info, so
      // callers must check both. Values fetched earlier stay as they were.
      std::lock_guard lock(s.mutex);
      s.info.status = LastFetchStatus::Failure;
      s.info.reason = FetchFailureReason::Throttled;
      s.info.throttledUntilMs = read.throttledUntil;
      return FetchTaskOutcome::Completed;
    }
    std::string why;
    if (!RemoteConfig::ParseDocument(read.text, values, &why)) {
      // `why` is empty when the text is valid JSON but not an object; that refusal is not logged.
      if (!why.empty()) Log::Warning("Remote configuration from " + (IsHttpUrl(source) ? UrlForLogs(source) : source) + " refused: " + why);
      std::lock_guard lock(s.mutex);
      s.info.status = LastFetchStatus::Failure;
      s.info.reason = FetchFailureReason::Error;
      return FetchTaskOutcome::Completed;
    }
    fetchedMs = NowUnixMs();
    info.fetchTimeMs = fetchedMs;
    WriteCache(values, fetchedMs);
  }
  std::lock_guard lock(s.mutex);
  // Tested under the same lock that stores the values, so none are stored once cancel is set.
  if (s.cancel) return FetchTaskOutcome::Cancelled;
  s.fetched = std::move(values);
  s.fetchedNew = true;
  // Replaces the whole record, so an earlier failure and its throttle time are cleared.
  s.info = info;
  return FetchTaskOutcome::Completed;
}

}  // namespace

// Tries a whole number, then a real one cut toward zero, then "true": "42" gives 42, "3.9" gives
// 3, "true" gives 1 and "abc" gives 0.
int64_t RemoteValue::LongValue() const {
  errno = 0;
  char* end = nullptr;
  const long long whole = std::strtoll(text.c_str(), &end, 10);
  if (!text.empty() && end && *end == '\0' && errno == 0) return whole;
  const double real = DoubleValue();
  // The bound lies just under 2^63, about 9.22e18, since casting a larger double to int64_t is
  // undefined. Beyond it the result is 0.
  if (std::isfinite(real) && std::fabs(real) < 9.2e18) return static_cast<int64_t>(real);
  if (text == "true") return 1;
  return 0;
}

double RemoteValue::DoubleValue() const {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The entire text must be a number, so "12px" reads as 0.0, not 12.
  return !text.empty() && end && *end == '\0' ? v : 0.0;
}

bool RemoteValue::BooleanValue() const {
  std::string lower;
  // tolower is undefined for negative values, which a plain char can hold, hence the cast to
  // unsigned char.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower == "true" || lower == "1" || lower == "yes" || lower == "on";
}

RemoteConfigSettings RemoteConfig::Settings() {
  std::lock_guard lock(State().mutex);
  return State().settings;
}

void RemoteConfig::SetSettings(const RemoteConfigSettings& settings) {
  std::lock_guard lock(State().mutex);
  State().settings = settings;
}

void RemoteConfig::SetSource(const std::string& source) {
  std::lock_guard lock(State().mutex);
  State().source = source;
}

void RemoteConfig::FetchAsync(double cacheExpiryHours, std::function<void(FetchTaskOutcome)> done) {
  ConfigState& s = State();
  std::lock_guard lock(s.mutex);
  // Counted before the thread exists, so Info cannot miss a fetch that was just requested.
  ++s.inFlight;
  s.workers.emplace_back([cacheExpiryHours, done = std::move(done)] {
    const FetchTaskOutcome outcome = Fetch(cacheExpiryHours);
    {
      std::lock_guard lock(State().mutex);
      // Lowered before `done` runs, so the callback sees this fetch's result in Info unless
      // another is still in flight.
      --State().inFlight;
    }
    // Runs without the mutex, so it may call Activate or GetValue. It must not call StopFetches or
    // Reset, which would join the thread it runs on.
    if (done) done(outcome);
  });
}

RemoteFetchInfo RemoteConfig::Info() {
  std::lock_guard lock(State().mutex);
  RemoteFetchInfo info = State().info;
  // Laid over the copy only; the stored status of the last finished fetch is kept.
  if (State().inFlight > 0) info.status = LastFetchStatus::Pending;
  return info;
}

bool RemoteConfig::Activate() {
  std::lock_guard lock(State().mutex);
  if (!State().fetchedNew) return false;
  State().active = State().fetched;
  State().fetchedNew = false;
  return true;
}

RemoteValue RemoteConfig::GetValue(const std::string& key) {
  std::lock_guard lock(State().mutex);
  auto it = State().active.find(key);
  // An absent key gives the same result as a key whose value is empty.
  return RemoteValue{it == State().active.end() ? std::string() : it->second};
}

std::vector<std::string> RemoteConfig::Keys() {
  std::lock_guard lock(State().mutex);
  std::vector<std::string> keys;
  for (const auto& [k, v] : State().active) keys.push_back(k);
  return keys;
}

bool RemoteConfig::ParseDocument(const std::string& text, std::map<std::string, std::string>& values, std::string* why) {
  auto parsed = ParseJsonDocument(text);
  if (!parsed) {
    if (why) *why = parsed.message();
    return false;
  }
  const nlohmann::json& doc = *parsed;
  if (doc.is_discarded() || !doc.is_object()) return false;
  // Cleared only once the document is accepted, so a refused one leaves the caller's map alone.
  values.clear();
  for (auto& [k, v] : doc.items()) {
    if (v.is_string()) values[k] = v.get<std::string>();
    else if (v.is_boolean()) values[k] = v.get<bool>() ? "true" : "false";
    else values[k] = v.dump();
  }
  return true;
}

void RemoteConfig::StopFetches() {
  ConfigState& s = State();
  {
    std::lock_guard lock(s.mutex);
    // Does not interrupt a request under way; JoinAll waits for it to end. The flag stays set, so
    // later fetches store no values until Reset.
    s.cancel = true;
  }
  s.JoinAll();
}

void RemoteConfig::Reset() {
  ConfigState& s = State();
  {
    std::lock_guard lock(s.mutex);
    s.cancel = true;
  }
  s.JoinAll();
  std::lock_guard lock(s.mutex);
  // Lowered only after the join; otherwise a late worker could store its values into the state
  // being emptied. The cache file stays on disk.
  s.cancel = false;
  s.settings = {};
  s.source.clear();
  s.fetched.clear();
  s.active.clear();
  s.fetchedNew = false;
  s.info = {};
}

}  // namespace glyph

// remote_config.h: our remote-configuration layer, the platform the Firebase remote-config
// service talks to. A fetch reads the configured source (an http(s) URL, a file:// URL or a file
// path; a relative path is taken from the content folder) on a worker thread: a JSON object of
// keys and values. Fetched values are kept in "remote-config.json" in the persistent-data folder
// with their fetch time, and a fetch with a cache expiry of N hours uses them while they are
// younger than that (0: always fetch). Activation makes the fetched values the ones read.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace glyph {

struct RemoteConfigSettings {
  bool developerMode = false;
};

enum class FetchTaskOutcome { Completed, Faulted, Cancelled };
enum class LastFetchStatus : int32_t { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason : int32_t { None = 0, Throttled = 1, Error = 2 };

struct RemoteFetchInfo {
  LastFetchStatus status = LastFetchStatus::Success;
  FetchFailureReason reason = FetchFailureReason::None;
  int64_t throttledUntilMs = 0;  // Unix milliseconds; set with Throttled
  int64_t fetchTimeMs = 0;       // when the values now fetched were read from the source
};

// One value, read in the form the caller wants; an absent key reads as 0, 0.0, "" and false.
struct RemoteValue {
  std::string text;
  int64_t LongValue() const;
  double DoubleValue() const;
  const std::string& StringValue() const { return text; }
  bool BooleanValue() const;
};

class RemoteConfig {
 public:
  static RemoteConfigSettings Settings();
  static void SetSettings(const RemoteConfigSettings& settings);
  // The source; empty until set (the service sets it from the analytics settings).
  static void SetSource(const std::string& source);
  // Starts a fetch; `done` runs on the worker thread when the task ends.
  static void FetchAsync(double cacheExpiryHours, std::function<void(FetchTaskOutcome)> done);
  static RemoteFetchInfo Info();
  // The fetched values become the active ones; false when there was nothing new to activate.
  static bool Activate();
  static RemoteValue GetValue(const std::string& key);
  static std::vector<std::string> Keys();  // the active keys, in order
  // Tests: wait for fetches in flight, forget values, source and the cache's place in memory.
  static void Reset();
  // The game's end: fetches in flight are cancelled (what they fetch is not taken) and waited for.
  static void StopFetches();
  // What a successful document holds; exposed for tests. A document past the size or nesting limit
  // is refused with `why` said.
  static bool ParseDocument(const std::string& text, std::map<std::string, std::string>& values,
                            std::string* why = nullptr);
};

}  // namespace glyph

// analytics_suite.h: our analytics suite, the platform layer the Firebase services talk to: its
// dependency check (the store opens and takes a write), analytics collection, events with typed
// parameters and user properties. Everything lands in the one event store, analytics.sqlite.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/analytics/analytics_settings.h"
#include "game/analytics/event_store.h"

namespace glyph {

// The suite's dependency status: 0 is available; the rest say why not.
enum class SuiteDependencyStatus : int32_t {
  Available = 0,
  UnavailableMissing = 3,     // the store's folder or file cannot be made
  UnavailablePermission = 4,  // the store cannot be written
  UnavailableOther = 7,       // anything else (also the value before any check)
};
std::string_view DependencyStatusName(SuiteDependencyStatus status);

// A parameter record of the suite: a name with a text, a 64-bit integer or a 64-bit float.
using AnalyticsParameter = StoredParam;
AnalyticsParameter MakeParameter(std::string name, std::string value);
AnalyticsParameter MakeParameter(std::string name, int64_t value);
AnalyticsParameter MakeParameter(std::string name, double value);

// Thrown by LogEvent when the suite has no store (a call before a successful check).
struct AnalyticsSuiteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class AnalyticsStorage {
 public:
  // The process's one store, opened on first use with the machine's settings; null (with the
  // reason in `error`) when it cannot be opened.
  static EventStore* Acquire(std::string* error = nullptr);
  static EventStore* Current();  // the open store or null
  static const std::string& Session();  // this run's session id
  // Commits what is queued and closes the store (the end of the app, tests).
  static void Close();
  // The game's end: a collector's request and a remote-configuration fetch still in flight get
  // `grace` to be answered and are then abandoned (an unanswered batch waits in the store for the
  // next start); then the store is closed. Whatever the collector does, this returns soon after.
  static void CloseAtExit(std::chrono::milliseconds grace = kExitGrace);
  static constexpr std::chrono::milliseconds kExitGrace{1000};
  // Tests: settings to use instead of the machine's on the next Acquire.
  static void UseSettings(const AnalyticsSettings& settings);
  static AnalyticsSettings Settings();
};

class AnalyticsSuite {
 public:
  // Checks on a worker thread that the store opens and takes a write, then calls `done` there
  // with the outcome.
  static void CheckAndFixDependenciesAsync(std::function<void(SuiteDependencyStatus)> done);
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static bool collectionEnabled();
  // Queue one event for the store (the frame never waits on the disk). Throws AnalyticsSuiteError
  // when the store is not open; a disabled collection drops the event.
  static void LogEvent(std::string_view name);
  static void LogEvent(std::string_view name, std::vector<AnalyticsParameter> parameters);
  static void SetUserProperty(std::string_view name, std::string_view value);
  // Tests: forget collection state and wait for checks in flight.
  static void Reset();
};

}  // namespace glyph

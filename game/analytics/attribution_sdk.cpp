// attribution_sdk.cpp: the attribution layer's state and its events.
#include "game/analytics/attribution_sdk.h"

#include <mutex>

#include "game/analytics/analytics_suite.h"

namespace glyph {
namespace {
// Keeps one attribution state for the whole process behind a mutex and turns rich events into
// entries for the shared event store. Init and TrackAppLaunch both derive the started flag from
// whether a developer key is present, and TrackRichEvent passes nothing on until that flag is set.
struct AttributionState {
  std::mutex mutex;
  std::string devKey;
  std::string appId;
  bool started = false;
};
AttributionState& State() {
  static AttributionState state;
  return state;
}
}  // namespace

void AttributionSdk::SetDeveloperKey(const std::string& devKey) {
  std::lock_guard lock(State().mutex);
  State().devKey = devKey;
}

void AttributionSdk::SetAppId(const std::string& appId) {
  std::lock_guard lock(State().mutex);
  State().appId = appId;
}

void AttributionSdk::Init(const std::string& devKey, const std::string&) {
  std::lock_guard lock(State().mutex);
  State().devKey = devKey;
  // An empty key leaves the SDK stopped, and also stops one that was running.
  State().started = !devKey.empty();
}

void AttributionSdk::RequestConversionData() {}

void AttributionSdk::TrackAppLaunch() {
  std::lock_guard lock(State().mutex);
  State().started = !State().devKey.empty();
}

bool AttributionSdk::started() {
  std::lock_guard lock(State().mutex);
  return State().started;
}

void AttributionSdk::TrackRichEvent(const std::string& eventName,
                                    const std::vector<std::pair<std::string, std::string>>& values) {
  // started() locks and releases the mutex itself; calling it with the mutex held would deadlock,
  // as std::mutex is not recursive.
  if (!started()) return;
  EventStore* store = AnalyticsStorage::Acquire();
  if (!store) return;
  StoredEvent event;
  // Stamped here, so time spent in the store's queue does not shift the event.
  event.timeMs = NowUnixMs();
  event.session = AnalyticsStorage::Session();
  event.backend = kAttributionBackend;
  event.name = eventName;
  for (const auto& [k, v] : values) event.params.push_back({k, v});
  store->Append(std::move(event));
}

void AttributionSdk::Reset() {
  std::lock_guard lock(State().mutex);
  State().devKey.clear();
  State().appId.clear();
  State().started = false;
}

}  // namespace glyph

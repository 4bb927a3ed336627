// firebase_remote_config_service.cpp: enabling, fetching, the completion's texts and the reads.
#include "game/analytics/firebase_remote_config_service.h"

#include "engine/log.h"
#include "game/analytics/analytics_suite.h"
#include "game/analytics/stored_event.h"
#include "game/services/development.h"
#include "game/services/do_on_main_thread.h"

namespace glyph {

// Fetches remote configuration and hands its values to the game. Enable starts a fetch, whose
// completion arrives in OnFetchTaskEnded on a worker thread; that reduces the outcome to a bool
// and queues CompleteFetchOnMainThread, which activates the values and raises the event. Awake
// names the source, so it must come before Enable. The completion steps are static and touch no
// component, so a fetch may finish after the service is gone.
void FirebaseRemoteConfigService::Awake() { RemoteConfig::SetSource(AnalyticsStorage::Settings().remoteConfigSource); }

void FirebaseRemoteConfigService::Enable(bool value) {
  m_enable = value;
  if (!value) return;
  // The settings are read, changed and written back, so that the other fields keep their values.
  RemoteConfigSettings settings = RemoteConfig::Settings();
  settings.developerMode = true;
  RemoteConfig::SetSettings(settings);
  FetchRemoteDataData(false);
  Development::Log("RemoteConfig configured and ready!");
}

void FirebaseRemoteConfigService::FetchRemoteDataData(bool) {
  Development::Log("RemoteConfig Fetching data...");
  RemoteConfig::FetchAsync(remoteConfigFetchTimeExpire, &FirebaseRemoteConfigService::OnFetchTaskEnded);
}

void FirebaseRemoteConfigService::OnFetchTaskEnded(FetchTaskOutcome outcome) {
  // On the worker thread: only the log and the queue are touched here.
  bool success = false;
  if (outcome == FetchTaskOutcome::Cancelled) Log::Info("RemoteConfig Fetch canceled.");
  else if (outcome == FetchTaskOutcome::Faulted) Log::Info("RemoteConfig Fetch encountered an error.");
  else success = true;
  // Only the bool is captured, so nothing from the worker's call needs to stay alive until the
  // queue runs.
  DoOnMainThread::QueueOnMainThread([success] { CompleteFetchOnMainThread(success); });
}

void FirebaseRemoteConfigService::CompleteFetchOnMainThread(bool success) {
  if (!success) {
    Development::Log("Firebase RemoteConfig Fetch Error");
    onRemoteConfigFetchComplete.Raise(false);
    return;
  }
  Development::Log("Firebase RemoteConfig Fetch completed successfully!, Developer to do with Firebase Remote Config Here");
  const RemoteFetchInfo info = RemoteConfig::Info();
  switch (info.status) {
    case LastFetchStatus::Success:
      // Activation comes before the event below, so listeners that read values on it find the
      // fetched ones.
      RemoteConfig::Activate();
      Development::Log("RemoteConfig Remote data loaded and ready (last fetch time " + IsoTimeUtc(info.fetchTimeMs) + ").");
      break;
    case LastFetchStatus::Failure:
      if (info.reason == FetchFailureReason::Throttled)
        Development::Log("RemoteConfig Fetch throttled until " + IsoTimeUtc(info.throttledUntilMs));
      else if (info.reason == FetchFailureReason::Error)
        Development::Log("RemoteConfig Fetch failed for unknown reason");
      break;
    case LastFetchStatus::Pending:
      Development::Log("RemoteConfig Latest Fetch call still pending.");
      break;
  }
  // For example, a completed task whose status is Failure with Throttled activates nothing, yet
  // listeners still get true.
  onRemoteConfigFetchComplete.Raise(true);  // the task's outcome, not the fetch's status
}

int32_t FirebaseRemoteConfigService::GetIntValueRemoteConfig(const std::string& name) {
  // Narrowed to 32 bits, so values read this way have to fit an int32_t.
  return static_cast<int32_t>(RemoteConfig::GetValue(name).LongValue());
}
float FirebaseRemoteConfigService::GetFloatValueRemoteConfig(const std::string& name) {
  // A float keeps about seven significant digits: 16777217 comes back as 16777216.
  return static_cast<float>(RemoteConfig::GetValue(name).DoubleValue());
}
std::string FirebaseRemoteConfigService::GetStringValueRemoteConfig(const std::string& name) {
  return RemoteConfig::GetValue(name).StringValue();
}
bool FirebaseRemoteConfigService::GetBoolValueRemoteConfig(const std::string& name) {
  return RemoteConfig::GetValue(name).BooleanValue();
}

void FirebaseRemoteConfigService::DisplayAllKeys() {
  Development::Log("RemoteConfig Current Keys:");
  for (const std::string& key : RemoteConfig::Keys()) Development::Log("Firebase Remotes Key:" + key);
}

}  // namespace glyph

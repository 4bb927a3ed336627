// appsflyer_service.cpp: the attribution start-up and events of every platform variant.
#include "game/analytics/appsflyer_service.h"

#include "engine/log.h"
#include "game/analytics/analytics_value_text.h"
#include "game/analytics/attribution_sdk.h"
#include "game/services/bootstrap.h"
#include "game/services/configuration_service.h"

namespace glyph {

// Starts attribution from the stored configuration and sends events on as text pairs. Startup
// passes the configured key and app id to the variant's virtual Init, which on Android and iOS
// starts AttributionSdk before reporting the opening event through LogEvent. The editor variant
// overrides both LogEvent overloads, so the same calls end in the log instead.
void AppsflyerService::Startup() {
  ConfigurationService* loader =
      Bootstrap::Instance ? Bootstrap::Instance->GetRequiredService<ConfigurationService>() : nullptr;
  if (!loader) return;
  configuration = loader->GetConfiguration<AppsflyerService, AppsflyerConfiguration>();
  if (!configuration) return;
  Init(configuration->devKey, configuration->appId);
}

void AppsflyerService::LogEvent(const std::string& eventName) {
  AttributionSdk::TrackRichEvent(eventName, {{"af_count", "1"}});
}

void AppsflyerService::LogEvent(const std::string& eventName, const AnalyticsParameters& param) {
  std::vector<std::pair<std::string, std::string>> values;
  for (const auto& [key, value] : param) {
    // An absent value is left out altogether, because its text "" would look like an empty string:
    // an absent "level" and a "score" of 7 send only "score" = "7".
    if (std::holds_alternative<std::monostate>(value)) continue;
    values.emplace_back(key, AnalyticsValueText(value));
  }
  AttributionSdk::TrackRichEvent(eventName, values);
}

void AppsflyerAndroidService::Init(const std::string& devKey, const std::string&) {
  AttributionSdk::SetDeveloperKey(devKey);
  AttributionSdk::Init(devKey, "AppsFlyerTrackerCallbacks");
  isInitialized_ = true;
  // Comes after AttributionSdk::Init because TrackRichEvent drops events until the SDK has
  // started.
  LogEvent("af_open_session");
}

void AppsflyerAndroidService::AppsFlyerTrackerCallbacks() { LogEvent("af_android_conversion"); }

void AppsflyerIosService::Init(const std::string& devKey, const std::string& appId) {
  AttributionSdk::SetDeveloperKey(devKey);
  AttributionSdk::SetAppId(appId);
  AttributionSdk::RequestConversionData();
  // Starts the SDK only if a developer key is already set, so SetDeveloperKey has to run earlier.
  AttributionSdk::TrackAppLaunch();
  isInitialized_ = true;
  LogEvent("af_open_session");
}

void AppsflyerIosService::AppsFlyerTrackerCallbacks() { LogEvent("af_ios_conversion"); }

void AppsflyerEditorService::Init(const std::string&, const std::string&) { LogEvent("af_open_session"); }
void AppsflyerEditorService::AppsFlyerTrackerCallbacks() { LogEvent("af_editor_conversion"); }

void AppsflyerEditorService::LogEvent(const std::string& eventName) { Log::Info("[Editor] LogEvent " + eventName); }

void AppsflyerEditorService::LogEvent(const std::string&, const AnalyticsParameters& param) {
  std::string line = "[Editor] LogEvent params: ";
  // Absent values stay visible here, as "level=, ", and the last pair keeps its trailing comma.
  for (const auto& [key, value] : param) line += key + "=" + AnalyticsValueText(value) + ", ";
  Log::Info(line);
}

}  // namespace glyph

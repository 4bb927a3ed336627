// firebase_analytics_service.cpp: enabling, the name rule and the parameter mapping.
#include "game/analytics/firebase_analytics_service.h"

#include <climits>
#include <exception>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "game/analytics/analytics_value_text.h"
#include "game/services/do_on_main_thread.h"

namespace glyph {

// Sends game events to AnalyticsSuite while the service is enabled. Event names go through
// ValidateFirebaseName; the map overload also converts its values and then joins the array
// overload in SendParameters, while the single-name one calls the suite itself. Both sending paths
// check m_isEnable and log a std::exception instead of passing it on to the game. A name may go
// through the rule twice, which changes nothing the second time.
std::string ValidateFirebaseName(std::string name) {
  for (char& c : name) {
    if (c == ' ') c = '_';
  }
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

void FirebaseAnalyticsService::Enable(bool value) {
  m_isEnable = value;
  if (!value) return;
  AnalyticsSuite::SetAnalyticsCollectionEnabled(true);
  Log::Info("Enabling FIREBASE ANALYTIC.");
  LogEvent("fb_analytics_initialize");
  // The run counter counts the runs in which analytics started; it is updated on the next drain.
  DoOnMainThread::QueueOnMainThread([] {
    const int before = PlayerPrefs::GetInt(qmrSession, 0, 0, INT_MAX);
    const int runs = before < INT_MAX ? before + 1 : INT_MAX;  // the counter stops at its largest
    PlayerPrefs::SetInt(qmrSession, runs);
    AnalyticsSuite::SetUserProperty(qmrSession, std::to_string(runs));
  });
}

void FirebaseAnalyticsService::LogEvent(const std::string& eventName) {
  const std::string name = ValidateFirebaseName(eventName);
  if (!m_isEnable) return;  // dropped: early events are not kept for later
  try {
    AnalyticsSuite::LogEvent(name);
  } catch (const std::exception& e) {
    Log::Error(std::string("Firebase LogEvent Exception:") + e.what());
  }
}

void FirebaseAnalyticsService::LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) {
  // SendParameters moves from its array, so the caller's const one is copied here.
  SendParameters(eventName, std::vector<AnalyticsParameter>(parameters));
}

void FirebaseAnalyticsService::SendParameters(const std::string& eventName, std::vector<AnalyticsParameter>&& parameters) {
  // Runs before the enabled check, so debug builds also show the names of events that are then
  // dropped.
  if (Application::isDebugBuild()) Log::Info(eventName);
  const std::string name = ValidateFirebaseName(eventName);
  if (!m_isEnable) return;
  try {
    AnalyticsSuite::LogEvent(name, std::move(parameters));
  } catch (const std::exception& e) {
    Log::Error(std::string("Firebase LogEvent Exception:") + e.what());
  }
}

void FirebaseAnalyticsService::LogEvent(const std::string& eventName, const AnalyticsParameters& param) {
  const std::string name = ValidateFirebaseName(eventName);
  if (param.empty()) {
    LogEvent(name);
    return;
  }
  std::vector<AnalyticsParameter> parameters;
  parameters.reserve(param.size());
  for (const auto& [key, value] : param) {
    if (std::holds_alternative<std::monostate>(value)) {
      Log::Error("Parameter " + key + " is null");
      continue;
    }
    std::string paramName = ValidateFirebaseName(key);
    std::visit(
        [&, &value = value](const auto& v) {  // a binding named by an init-capture (clang 14 captures none)
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
          } else if constexpr (std::is_same_v<T, int64_t>) {
            parameters.push_back(MakeParameter(std::move(paramName), v));  // an integer parameter
          } else if constexpr (std::is_floating_point_v<T>) {
            parameters.push_back(MakeParameter(std::move(paramName), static_cast<double>(v)));
          } else if constexpr (std::is_same_v<T, std::string>) {
            parameters.push_back(MakeParameter(std::move(paramName), v));
          } else {
            // 32-bit integers and anything else go as their text.
            parameters.push_back(MakeParameter(std::move(paramName), AnalyticsValueText(value)));
          }
        },
        value);
  }
  SendParameters(name, std::move(parameters));  // the array overload's path, without a copy
}

}  // namespace glyph

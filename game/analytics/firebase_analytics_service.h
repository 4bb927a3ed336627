// firebase_analytics_service.h: the analytics back end on our analytics suite. Disabled until the
// dependency check reports the suite available; until then every event is dropped. Names pass the
// name rule (spaces and hyphens become underscores); map values are mapped to the suite's
// parameter types; enabling logs "fb_analytics_initialize" and counts the run in
// "qmr_open_session" (a preference and a user property).
#pragma once
#include <string>
#include <vector>

#include "game/analytics/analytics_suite.h"
#include "game/analytics/firebase_service.h"
#include "game/analytics/i_analytics.h"

namespace glyph {

class IFirebaseAnalytics : public IAnalytics {
 public:
  virtual bool Enable() const = 0;
  virtual void Enable(bool value) = 0;
  virtual void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) = 0;
  using IAnalytics::LogEvent;
};

// Spaces, then hyphens, become underscores; nothing else changes.
std::string ValidateFirebaseName(std::string name);

class FirebaseAnalyticsService : public FirebaseService, public IFirebaseAnalytics {
 public:
  static constexpr const char* qmrSession = "qmr_open_session";

  bool Enable() const override { return m_isEnable; }
  void Enable(bool value) override;
  void LogEvent(const std::string& eventName, const std::vector<AnalyticsParameter>& parameters) override;
  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const AnalyticsParameters& param) override;

 private:
  // The array overload's work; the map overload hands over the array it built.
  void SendParameters(const std::string& eventName, std::vector<AnalyticsParameter>&& parameters);
  bool m_isEnable = false;
};

}  // namespace glyph

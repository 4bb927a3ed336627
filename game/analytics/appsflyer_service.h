// appsflyer_service.h: the attribution back ends. AppsflyerService reads the "appsflyer" record at
// start-up and starts its platform's variant, which reports "af_open_session"; events go to the
// attribution layer as text pairs (a parameterless one as "af_count" = "1"), without the name
// rule. The editor variants never reach the layer: they write what they would send to the log.
#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "game/analytics/i_analytics.h"
#include "game/services/configuration_records.h"
#include "game/services/i_startup.h"
#include "game/services/service_markers.h"

namespace glyph {

class IAppsflyerService : public IAnalytics {
 public:
  virtual void Init(const std::string& devKey, const std::string& ituneId) = 0;
  virtual void AppsFlyerTrackerCallbacks() = 0;
};

class AppsflyerService : public Component, public IAppsflyerService, public IStartup {
 public:
  static inline const ServiceConfigurationAttribute kServiceConfiguration{"appsflyer", "AppsflyerConfiguration"};

  std::shared_ptr<const AppsflyerConfiguration> configuration;
  bool IsInitialized() const { return isInitialized_; }

  void Startup() override;
  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const AnalyticsParameters& param) override;

 protected:
  bool isInitialized_ = false;
};

class AppsflyerAndroidService : public AppsflyerService {
 public:
  void Init(const std::string& devKey, const std::string& appId) override;
  void AppsFlyerTrackerCallbacks() override;
};

class AppsflyerIosService : public AppsflyerService {
 public:
  void Init(const std::string& devKey, const std::string& appId) override;
  void AppsFlyerTrackerCallbacks() override;
};

class AppsflyerEditorService : public AppsflyerService {
 public:
  void Init(const std::string& devKey, const std::string& appId) override;
  void AppsFlyerTrackerCallbacks() override;
  void LogEvent(const std::string& eventName) override;
  void LogEvent(const std::string& eventName, const AnalyticsParameters& param) override;
};

class AppsflyerWindowsService : public AppsflyerEditorService {};
class AppsflyerMacService : public AppsflyerEditorService {};

}  // namespace glyph

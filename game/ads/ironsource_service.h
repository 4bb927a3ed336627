// ironsource_service.h: starts our ad network once per run, with the "ironsource" record's key and
// the four ad units, and tells it when the app pauses and resumes.
#pragma once
#include <memory>

#include "engine/component.h"
#include "game/services/configuration_records.h"
#include "game/services/i_startup.h"
#include "game/services/service_markers.h"

namespace glyph {

class IronSourceService : public Component, public IStartup {
 public:
  static inline const ServiceConfigurationAttribute kServiceConfiguration{"ironsource", "IronSourceConfiguration"};

  std::shared_ptr<const IronSourceConfiguration> configuration;

  void Startup() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace glyph

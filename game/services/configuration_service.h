// configuration_service.h: loads a service's configuration record by the name its class declares
// (static inline const ServiceConfigurationAttribute kServiceConfiguration).
#pragma once
#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "game/core/json_document.h"
#include "game/services/service_markers.h"
#include "game/services/service_registry.h"

namespace glyph {

template <class T>
concept HasServiceConfiguration = requires {
  { T::kServiceConfiguration } -> std::convertible_to<const ServiceConfigurationAttribute&>;
};

class ConfigurationService : public PlainService {
 public:
  // The record of class C named by T's marker, or none: none without a log line when T carries no
  // marker, none with the error "Could not found <Name> asset" when the record is missing.
  template <class T, class C>
  std::shared_ptr<const C> GetConfiguration() const {
    if constexpr (!HasServiceConfiguration<T>) {
      return nullptr;
    } else {
      const std::string& name = T::kServiceConfiguration.Name;
      auto record = LoadRecord<C>(name);
      if (!record) Log::Error("Could not found " + name + " asset");
      return record;
    }
  }

  // A record registered in the resource store under `name`, else the content folder's
  // Resources/<name>.json read as a C (C::FromJson). A file that does not parse is missing too.
  template <class C>
  static std::shared_ptr<const C> LoadRecord(const std::string& name) {
    if (auto registered = Resources::Load<C>(name)) return registered;
    auto text = LoadJsonResource(name);
    if (!text) return nullptr;
    auto parsed = C::FromJson(*text);
    if (!parsed) {
      Log::Warning("The configuration record " + name + " is not a valid record");
      return nullptr;
    }
    return std::make_shared<const C>(std::move(*parsed));
  }
};

}  // namespace glyph

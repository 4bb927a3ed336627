// register_services.cpp: the service framework's own rows.
#include "game/services/configuration_service.h"
#include "game/services/do_on_main_thread.h"
#include "game/services/service_registry.h"

namespace glyph {

// Attaches factories to two existing registry rows by class name; a string that differs from the
// table's spelling makes Provide log an error and attach nothing.
void RegisterServiceFrameworkServices() {
  ServiceRegistry::Provide("DoOnMainThread", SceneComponentFactory<DoOnMainThread>());
  ServiceRegistry::Provide("ConfigurationService", PlainObjectFactory<ConfigurationService>());
}

}  // namespace glyph

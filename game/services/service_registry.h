// service_registry.h: the classes the service container creates, as a static registration table
// in registry order with each class's markers, and the factories that make them. A row's factory
// is provided by the room that owns the class (RegisterAdServices, RegisterAnalyticsServices); a
// row without one is a class not built into this program, and injection skips it.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "game/services/service_markers.h"

namespace glyph {

// The base of a service that is a plain object rather than a scene component, so the container
// can hold it and ask what it answers for.
class PlainService {
 public:
  virtual ~PlainService() = default;
};

// One live service: a component on a scene object, or a plain object the container owns.
struct ServiceEntry {
  std::string className;  // the class's simple name
  Component* component = nullptr;
  std::shared_ptr<PlainService> object;

  // The service as a T (its class, a base or a contract it implements), or null.
  template <class T>
  T* As() const {
    if (component) return dynamic_cast<T*>(component);
    return dynamic_cast<T*>(object.get());
  }
};

enum class ServiceKind { SceneComponent, PlainObject };

// How one row's class is made and recognised.
struct ServiceFactory {
  Component* (*addTo)(GameObject& host) = nullptr;          // scene components
  std::shared_ptr<PlainService> (*make)() = nullptr;        // plain objects
  bool (*isInstance)(const ServiceEntry& entry) = nullptr;  // an instance of the class or a derived one
  explicit operator bool() const { return isInstance != nullptr; }
};

template <class T>
ServiceFactory SceneComponentFactory() {
  ServiceFactory f;
  f.addTo = [](GameObject& host) -> Component* { return host.AddComponent<T>(); };
  f.isInstance = [](const ServiceEntry& e) { return e.As<T>() != nullptr; };
  return f;
}

template <class T>
ServiceFactory PlainObjectFactory() {
  ServiceFactory f;
  f.make = []() -> std::shared_ptr<PlainService> { return std::make_shared<T>(); };
  f.isInstance = [](const ServiceEntry& e) { return e.As<T>() != nullptr; };
  return f;
}

struct ServiceRow {
  std::string className;
  ServiceKind kind = ServiceKind::PlainObject;
  InjectServiceAttribute inject;
  bool startup = false;    // carries StartupServiceAttribute
  ServiceFactory factory;  // empty: not built into this program
};

class ServiceRegistry {
 public:
  // The sixteen rows in registry order, their factories provided.
  static const std::vector<ServiceRow>& Rows();
  static const ServiceRow* Find(std::string_view className);
  // Gives a row its factory (from a room's registration function); returns the one it had.
  // Unknown class names are refused with an error line.
  static ServiceFactory Provide(std::string_view className, ServiceFactory factory);
};

// The framework's toolbox over the same table.
class Utils {
 public:
  static constexpr std::string_view kMainModule = "GlyphRunner";
  // The rows carrying the marker, in registry order (only the main module has any).
  static std::vector<const ServiceRow*> FindTypesWithInjectService(std::string_view assemblyName = kMainModule);
  static std::vector<const ServiceRow*> FindTypesWithStartupService(std::string_view assemblyName = kMainModule);
  // A class by name ("Name" or "Name, GlyphRunner"); none when unknown or in another module.
  static const ServiceRow* FindClass(std::string_view assemblyName, std::string_view className);
};

// Registration functions of the rooms that own service classes (each provides its rows).
void RegisterServiceFrameworkServices();  // game/services: DoOnMainThread, ConfigurationService
void RegisterAdServices();                // game/ads
void RegisterAnalyticsServices();         // game/analytics

}  // namespace glyph

// bootstrap.h: the service container. Created with the app's first scene, it reads the package
// switches, injects the registry's services for the running platform in order of Order (stable),
// and starts the start-up services on its first frame. Game code and services reach each other
// only through its lookups, which hand out the first service answering for a contract.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "game/services/service_configurations.h"
#include "game/services/service_registry.h"

namespace glyph {

class Bootstrap : public Component {
 public:
  std::vector<ServiceEntry> m_Services;         // every live service, in order of creation
  std::vector<GameObject*> dontDestroyObjects;  // scene objects kept with the container
  static inline Bootstrap* Instance = nullptr;  // the one live container
  ServiceConfigurations serviceConfigurations;  // the package switches read at creation

  // The first service of the live container answering for T; none without a container.
  template <class T>
  static T* GetService() {
    return Instance ? Instance->GetRequiredService<T>() : nullptr;
  }
  // The first service of this container answering for T, or none.
  template <class T>
  T* GetRequiredService() const {
    for (const ServiceEntry& entry : m_Services) {
      if (T* t = entry.As<T>()) return t;
    }
    return nullptr;
  }
  // The first entry that is an instance of the row's class (or of a class derived from it).
  const ServiceEntry* GetRequiredService(const ServiceRow& type) const;

  // Makes a plain service with its parameterless constructor and appends it.
  template <class T>
  T* AddService() {
    auto service = std::make_shared<T>();
    T* raw = service.get();
    m_Services.push_back(ServiceEntry{SimpleClassName(typeid(T)), nullptr, std::move(service)});
    return raw;
  }
  // The row's class, made as its kind says and appended (no marker checks).
  void AddService(const ServiceRow& type);

  bool IsServiceEnable(std::string_view serviceName) const { return serviceConfigurations.IsEnable(serviceName); }
  // The creation rule for one class: package switch, Enable, platform, then made and appended.
  void InjectService(const ServiceRow& type);

  // The start-up frame, once: the scripts on the container's own object join m_Services, then
  // every start-up class with a live instance is started, in registry order. Runs on the
  // container's first frame, or earlier when a component that needs started services asks.
  void StartupServices();
  bool started() const { return started_; }
  // The classes whose Startup() ran, in order.
  const std::vector<std::string>& startedServices() const { return startedServices_; }
  // The classes injected at creation, in m_Services order.
  const std::vector<std::string>& injectedServices() const { return injectedServices_; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~Bootstrap() override;

  // The rows a container injects: the registry, or a table a test gives.
  static inline const std::vector<ServiceRow>* rowsForTests = nullptr;

  static std::string SimpleClassName(const std::type_info& type);

 private:
  const std::vector<ServiceRow>& Rows() const;
  bool started_ = false;
  bool duplicate_ = false;
  std::vector<std::string> startedServices_;
  std::vector<std::string> injectedServices_;
};

}  // namespace glyph

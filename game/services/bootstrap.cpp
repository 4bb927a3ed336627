// bootstrap.cpp: creation, injection and the start-up frame of the service container.
#include "game/services/bootstrap.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/time.h"
#include "engine/world.h"
#include "game/services/development.h"
#include "game/services/i_startup.h"

namespace glyph {

std::string Bootstrap::SimpleClassName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

const std::vector<ServiceRow>& Bootstrap::Rows() const { return rowsForTests ? *rowsForTests : ServiceRegistry::Rows(); }

Bootstrap::~Bootstrap() {
  if (Instance == this) Instance = nullptr;
}

void Bootstrap::Awake() {
  if (Instance && Instance != this) {
    // A later container (the first scene loaded again) goes at once and changes nothing.
    duplicate_ = true;
    world().DestroyImmediate(gameObject());
    return;
  }
  Instance = this;
  serviceConfigurations = ServiceConfigurations::Load();
  std::vector<const ServiceRow*> rows;
  for (const ServiceRow& row : Rows()) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ServiceRow* a, const ServiceRow* b) { return a->inject.Order < b->inject.Order; });
  for (const ServiceRow* row : rows) InjectService(*row);
  for (const ServiceEntry& entry : m_Services) injectedServices_.push_back(entry.className);
  for (GameObject* kept : dontDestroyObjects) {
    if (kept) world().DontDestroyOnLoad(kept);
  }
  world().DontDestroyOnLoad(gameObject());
}

void Bootstrap::InjectService(const ServiceRow& type) {
  const InjectServiceAttribute& marker = type.inject;
  if (!IsServiceEnable(marker.Package)) return;
  if (!marker.Enable) return;
  if (marker.TargetPlatform != -1 && marker.TargetPlatform != Application::platformCode()) return;
  if (!type.factory) return;  // the class is not built into this program
  AddService(type);
  if (type.kind == ServiceKind::SceneComponent) Development::Log("Inject " + type.className, LogType::Log);
}

void Bootstrap::AddService(const ServiceRow& type) {
  if (type.kind == ServiceKind::SceneComponent) {
    if (!type.factory.addTo) return;
    GameObject* host = world().CreateObject(type.className);
    world().DontDestroyOnLoad(host);
    // Adding the component runs its Awake and OnEnable now, so what a service subscribes when it
    // is enabled exists before the next class is injected.
    Component* service = type.factory.addTo(*host);
    m_Services.push_back(ServiceEntry{type.className, service, nullptr});
  } else {
    if (!type.factory.make) return;
    m_Services.push_back(ServiceEntry{type.className, nullptr, type.factory.make()});
  }
}

const ServiceEntry* Bootstrap::GetRequiredService(const ServiceRow& type) const {
  if (!type.factory) return nullptr;
  for (const ServiceEntry& entry : m_Services) {
    if (type.factory.isInstance(entry)) return &entry;
  }
  return nullptr;
}

void Bootstrap::Start() { StartupServices(); }

void Bootstrap::StartupServices() {
  if (started_ || duplicate_) return;
  started_ = true;
  // The scripts on the container's own object and its children come after every injected service.
  for (Component* script : gameObject()->GetComponentsInChildren<Component>()) {
    if (!script->isActiveAndEnabled()) continue;
    m_Services.push_back(ServiceEntry{SimpleClassName(typeid(*script)), script, nullptr});
  }
  for (const ServiceRow& row : Rows()) {
    if (!row.startup) continue;
    const ServiceEntry* entry = GetRequiredService(row);
    if (!entry) continue;
    if (auto* startup = entry->As<IStartup>()) {
      startedServices_.push_back(row.className);
      startup->Startup();
    }
  }
}

void Bootstrap::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace glyph

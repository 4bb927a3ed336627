// service_markers.h: the markers a service class carries in the service registry: how and where it
// is injected, whether the container starts it, and which configuration record it reads.
#pragma once
#include <string>

namespace glyph {

// Makes a class a service. The values a marker has when the class sets none.
struct InjectServiceAttribute {
  int Order = 0;                  // creation rank; lower first; equal ranks keep registry order
  bool IsSceneComponent = false;  // carried only: the container decides by the class itself
  int TargetPlatform = -1;        // platform code the service is for; -1: every platform
  bool SingleOnTop = false;       // carried only
  bool Enable = true;             // false keeps the service out on every platform
  std::string Package;            // package key; empty: no package (cannot be switched off)
};

// The start-up marker has no properties: a row either carries it or not (ServiceRow::startup).
// A class that carries it answers for IStartup.
struct StartupServiceAttribute {};

// Names the configuration record a service reads at start-up. `Type` is carried with the marker
// and not consulted: the loader takes the record class from its caller.
struct ServiceConfigurationAttribute {
  std::string Name;
  std::string Type;
};

}  // namespace glyph

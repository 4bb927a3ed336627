// service_configurations.h: the package switches, read from the text resource
// "ServiceConfigurations" before the container creates anything.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

struct ServiceConfiguration {
  std::string name;     // a package key
  bool enable = false;  // false switches every service of the package off
};

struct ServiceConfigurations {
  std::vector<ServiceConfiguration> configs;

  // An empty key, or a key without an entry, is on; otherwise the first entry whose name matches
  // ignoring letter case decides.
  bool IsEnable(std::string_view serviceName) const;
  // Whether two package keys name the same package (letter case aside, as IsEnable reads them).
  static bool SameKey(std::string_view a, std::string_view b);

  // JSON {"configs": [{"name": "...", "enable": false}, ...]}; text that does not parse is no
  // switches at all (every package on), as is an absent "configs".
  static ServiceConfigurations Parse(std::string_view text);
  // The resource, with the packages switched off for this run in front (they decide first).
  static ServiceConfigurations Load();

  // Packages a tool switches off for this process (glyphrun services --packages-off).
  static void SetPackagesOffForRun(std::vector<std::string> keys);
};

}  // namespace glyph

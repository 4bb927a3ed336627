// command_services.cpp: `glyphrun services`: the real service container built headless, its
// start-up frame run, and what it injected and started printed as one JSON line.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/services/bootstrap.h"
#include "game/services/service_configurations.h"
#include "game/services/service_registry.h"
#include "tools/glyphrun/commands.h"
#include "tools/glyphrun/run_args.h"

namespace glyph::cli {

// Builds the service container in a headless world, steps that world once and prints which
// services were injected and which were started. RunServices checks its options against the
// platform codes and package keys found in the registry's rows, so a code or key that a new row
// brings is accepted without a change to the checks. The platform and the switched-off packages
// are set through static calls, which come before the container component is added. A refused
// option ends the command before either is set.
const char* const kServicesUsage =
    "usage: glyphrun services [--platform CODE] [--packages-off KEY,...]\n"
    "Builds the service container headless (no scene of the game), runs its start-up frame and\n"
    "prints one JSON line: {\"injected\": [the services in the container's order before the\n"
    "start-up frame], \"started\": [the services whose start-up ran, in order]}.\n"
    "  --platform CODE        run as that platform: 13 this desktop (the default), 11 Android,\n"
    "                         8 iOS, 7 Windows editor, 0 macOS editor. Any other code is refused:\n"
    "                         the container would run it as this desktop without a word\n"
    "  --packages-off KEYS    switch these packages off besides the content's switches, a comma\n"
    "                         list of QmrIronSource, QmrFirebase_Gen4, QmrAppsflyers (letter case\n"
    "                         aside); an unknown key is refused\n";

namespace {

// Empty pieces are dropped, so "a,,b," gives a and b, and an empty list gives no keys. Spaces are
// kept as part of a key.
std::vector<std::string> SplitKeys(const std::string& list) {
  std::vector<std::string> keys;
  size_t start = 0;
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    if (comma > start) keys.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return keys;
}

// The codes the container tells apart: ours and those its rows are for.
std::vector<int> KnownPlatforms() {
  std::vector<int> codes = {Application::kLinuxPlatformCode};
  for (const ServiceRow& row : ServiceRegistry::Rows()) {
    const int code = row.inject.TargetPlatform;
    // A row with -1 names no single platform and adds no code. The find keeps one entry per code
    // however many rows share it.
    if (code != -1 && std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  }
  return codes;
}

// The package keys the rows carry, in registry order.
std::vector<std::string> KnownPackages() {
  std::vector<std::string> keys;
  for (const ServiceRow& row : ServiceRegistry::Rows()) {
    const std::string& key = row.inject.Package;
    // Rows without a package are skipped, so Listed never gets an empty key to join.
    if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  return keys;
}

// The branch is chosen at compile time because to_string takes no string, while += on an int would
// append one character: 13 would become a control character, not "13".
template <class T>
std::string Listed(const std::vector<T>& items) {
  std::string out;
  for (const T& item : items) {
    if (!out.empty()) out += ", ";
    if constexpr (std::is_same_v<T, int>) out += std::to_string(item);
    else out += item;
  }
  return out;
}

}  // namespace

int RunServices(const std::vector<std::string>& args) {
  Log::SetMinimumLevel(LogLevel::Error);  // "Inject ..." lines are no news on the console
  int platform = Application::kLinuxPlatformCode;
  std::vector<std::string> packagesOff;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--platform") {
      auto v = ValueAfter(args, i);
      if (!v) return Usage("services", v.message(), kServicesUsage);
      try {
        size_t used = 0;
        platform = std::stoi(*v, &used);
        // stoi stops at the first character that is no digit: for "13x" it gives 13 with used = 2
        // against a size of 3. The throw sends that to the same message as text without a number
        // or a value too large for an int.
        if (used != v->size()) throw std::invalid_argument(*v);
      } catch (const std::exception&) {
        return Usage("services", "--platform: a whole number, not '" + *v + "'", kServicesUsage);
      }
      const std::vector<int> known = KnownPlatforms();
      if (std::find(known.begin(), known.end(), platform) == known.end())
        return Usage("services", "--platform: " + std::to_string(platform) + " is not a platform code the container knows (" +
                                     Listed(known) + ")", kServicesUsage);
    } else if (args[i] == "--packages-off") {
      auto v = ValueAfter(args, i);
      if (!v) return Usage("services", v.message(), kServicesUsage);
      packagesOff = SplitKeys(*v);
      const std::vector<std::string> known = KnownPackages();
      for (const std::string& key : packagesOff) {
        // SameKey decides the match here, not ==, so the spelling typed may differ from the
        // registry's; the key is passed on as typed.
        const bool found = std::any_of(known.begin(), known.end(), [&](const std::string& k) { return ServiceConfigurations::SameKey(k, key); });
        if (!found)
          return Usage("services", "--packages-off: no package is named '" + key + "' (the packages: " + Listed(known) + ")",
                       kServicesUsage);
      }
    } else {
      return Usage("services", "unexpected argument '" + args[i] + "'", kServicesUsage);
    }
  }
  Application::SetPlatformCode(platform);
  ServiceConfigurations::SetPackagesOffForRun(packagesOff);

  World world(MakeHeadlessBackend());
  GameObject* host = world.CreateObject("Bootstrap");
  auto* container = host->AddComponent<Bootstrap>();
  // A copy, taken before the step, so the printed list stays as it was ahead of the start-up
  // frame. The started services are read only after it.
  const std::vector<std::string> injected = container->injectedServices();
  world.Step();  // the start-up frame
  // Each inner pair begins with a string, which makes the library build an object instead of
  // nested arrays; dump() without an indent keeps it on one line.
  nlohmann::json line = {{"injected", injected}, {"started", container->startedServices()}};
  std::printf("%s\n", line.dump().c_str());
  return 0;
}

}  // namespace glyph::cli

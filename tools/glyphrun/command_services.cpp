// command_services.cpp: `glyphrun services`: the real service container built headless, its
// start-up frame run, and what it injected and started printed as one JSON line.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/services/bootstrap.h"
#include "game/services/service_configurations.h"
#include "tools/glyphrun/commands.h"
#include "tools/glyphrun/run_args.h"

namespace glyph::cli {

const char* const kServicesUsage =
    "usage: glyphrun services [--platform CODE] [--packages-off KEY,...]\n"
    "Builds the service container headless (no scene of the game), runs its start-up frame and\n"
    "prints one JSON line: {\"injected\": [the services in the container's order before the\n"
    "start-up frame], \"started\": [the services whose start-up ran, in order]}.\n"
    "  --platform CODE        run as that platform: 13 this desktop (the default), 11 Android,\n"
    "                         8 iOS, 7 Windows editor, 0 macOS editor\n"
    "  --packages-off KEYS    switch these packages off besides the content's switches, e.g.\n"
    "                         QmrFirebase_Gen4,QmrIronSource\n";

namespace {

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
        if (used != v->size()) throw std::invalid_argument(*v);
      } catch (const std::exception&) {
        return Usage("services", "--platform: a whole number, not '" + *v + "'", kServicesUsage);
      }
    } else if (args[i] == "--packages-off") {
      auto v = ValueAfter(args, i);
      if (!v) return Usage("services", v.message(), kServicesUsage);
      packagesOff = SplitKeys(*v);
    } else {
      return Usage("services", "unexpected argument '" + args[i] + "'", kServicesUsage);
    }
  }
  Application::SetPlatformCode(platform);
  ServiceConfigurations::SetPackagesOffForRun(packagesOff);

  World world(MakeHeadlessBackend());
  GameObject* host = world.CreateObject("Bootstrap");
  auto* container = host->AddComponent<Bootstrap>();
  const std::vector<std::string> injected = container->injectedServices();
  world.Step();  // the start-up frame
  nlohmann::json line = {{"injected", injected}, {"started", container->startedServices()}};
  std::printf("%s\n", line.dump().c_str());
  return 0;
}

}  // namespace glyph::cli

// service_registry.cpp: the registry table and the lookups over it.
#include "game/services/service_registry.h"

#include "engine/log.h"

namespace glyph {
namespace {

// Holds one static table of service rows and fills in their factories on first use. Rows and
// Provide both call EnsureProvided before touching the table, and that runs the registration
// functions, which call back into Provide. Find and the Utils lookups go through Rows, so they see
// the same filled table in the same order. The markers are set when the table is built; afterwards
// only a row's factory changes.
ServiceRow Row(std::string name, ServiceKind kind, int order, int platform, std::string package, bool startup) {
  ServiceRow row;
  row.className = std::move(name);
  row.kind = kind;
  row.inject.Order = order;
  row.inject.TargetPlatform = platform;
  row.inject.Package = std::move(package);
  row.inject.IsSceneComponent = kind == ServiceKind::SceneComponent;
  row.startup = startup;
  return row;
}

std::vector<ServiceRow>& Table() {
  constexpr auto C = ServiceKind::SceneComponent;
  constexpr auto P = ServiceKind::PlainObject;
  // Rows are not added or removed after this, so the row pointers handed out by the lookups stay
  // valid while the program runs. Table order breaks ties in Order: the rows at 0 keep this
  // sequence, while DoOnMainThread, listed ninth, sorts first with -10000.
  static std::vector<ServiceRow> rows = {
      Row("IronsourceBanner", C, 0, -1, "", false),
      Row("IronSourceInterstitial", C, 0, -1, "", false),
      Row("IronSourceRewardedVideo", C, 0, -1, "", false),
      Row("IronSourceService", C, 0, -1, "QmrIronSource", true),
      Row("FirebaseAnalyticsService", C, 0, -1, "QmrFirebase_Gen4", true),
      Row("FirebaseMessagingService", C, 0, -1, "QmrFirebase_Gen4", true),
      Row("FirebaseRemoteConfigService", C, 0, -1, "QmrFirebase_Gen4", true),
      Row("GoogleServiceChecker", C, 0, -1, "QmrFirebase_Gen4", true),
      Row("DoOnMainThread", C, -10000, -1, "", false),
      Row("ConfigurationService", P, 0, -1, "", false),
      Row("EngagmentAnalytics", P, 0, -1, "", false),
      Row("AdsContext", P, 0, -1, "", false),
      Row("AppsflyerAndroidService", C, 0, 11, "QmrAppsflyers", true),
      Row("AppsflyerWindowsService", C, 0, 7, "QmrAppsflyers", true),
      Row("AppsflyerMacService", C, 0, 0, "QmrAppsflyers", true),
      Row("AppsflyerIosService", C, 0, 8, "QmrAppsflyers", true),
  };
  return rows;
}

// The rooms provide their factories once, before the table is first read or changed.
void EnsureProvided() {
  // State 1 lets the Provide calls made by the registration functions go straight to the table
  // instead of starting registration again. It is a plain int without a lock, so the first use has
  // to finish before another thread uses the registry.
  static int state = 0;  // 0 not yet, 1 running, 2 done
  if (state != 0) return;
  state = 1;
  RegisterServiceFrameworkServices();
  RegisterAdServices();
  RegisterAnalyticsServices();
  state = 2;
}

}  // namespace

const std::vector<ServiceRow>& ServiceRegistry::Rows() {
  EnsureProvided();
  return Table();
}

const ServiceRow* ServiceRegistry::Find(std::string_view className) {
  for (const ServiceRow& row : Rows()) {
    if (row.className == className) return &row;
  }
  return nullptr;
}

ServiceFactory ServiceRegistry::Provide(std::string_view className, ServiceFactory factory) {
  EnsureProvided();
  for (ServiceRow& row : Table()) {
    if (row.className != className) continue;
    // Handing the old factory back lets a caller restore it with a second Provide.
    ServiceFactory previous = row.factory;
    row.factory = factory;
    return previous;
  }
  Log::Error("ServiceRegistry: no service row named " + std::string(className));
  return {};
}

std::vector<const ServiceRow*> Utils::FindTypesWithInjectService(std::string_view assemblyName) {
  std::vector<const ServiceRow*> out;
  if (assemblyName != kMainModule) return out;
  for (const ServiceRow& row : ServiceRegistry::Rows()) out.push_back(&row);
  return out;
}

std::vector<const ServiceRow*> Utils::FindTypesWithStartupService(std::string_view assemblyName) {
  std::vector<const ServiceRow*> out;
  if (assemblyName != kMainModule) return out;
  for (const ServiceRow& row : ServiceRegistry::Rows()) {
    if (row.startup) out.push_back(&row);
  }
  return out;
}

const ServiceRow* Utils::FindClass(std::string_view assemblyName, std::string_view className) {
  // "Name" alone, or "Name, Module": the table is the main module's list of classes.
  std::string_view name = className;
  std::string_view module = assemblyName;
  // A module written in className overrides assemblyName: "Foo, GlyphRunner" splits into "Foo"
  // and, once the leading space is dropped, "GlyphRunner".
  if (auto comma = className.find(','); comma != std::string_view::npos) {
    name = className.substr(0, comma);
    module = className.substr(comma + 1);
    while (!module.empty() && module.front() == ' ') module.remove_prefix(1);
  }
  // An empty module counts as the main one, so "Foo," is looked up like "Foo".
  if (!module.empty() && module != kMainModule) return nullptr;
  return ServiceRegistry::Find(name);
}

}  // namespace glyph

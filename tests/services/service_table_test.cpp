// The container's injection and start-up order for each platform code and package-switch
// combination, in process and through `glyphrun services`: both must give the registry's order.
// Rows whose class this program does not build have no factory and are never injected, so the
// expected lists keep only the built rows (the analytics room provides its rows when it is built).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/time.h"
#include "engine/world.h"
#include "game/services/bootstrap.h"
#include "game/services/do_on_main_thread.h"
#include "game/services/service_configurations.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

using Names = std::vector<std::string>;

// One platform code and set of switched-off packages, with the orders they must give. The lists
// name registry rows whether or not their class is built; the tests pass them through Built before
// comparing.
struct TableCase {
  const char* label;
  int platform;
  Names packagesOff;
  Names injected;  // every row of the registry that qualifies, in m_Services order
  Names started;
};

// Names are compared exactly, so the differing capitals in "IronsourceBanner" and its neighbours
// must stay as the registry has them.
const Names kAdRows = {"IronsourceBanner", "IronSourceInterstitial", "IronSourceRewardedVideo"};
const Names kFirebaseRows = {"FirebaseAnalyticsService", "FirebaseMessagingService", "FirebaseRemoteConfigService",
                             "GoogleServiceChecker"};
const Names kPlainRows = {"ConfigurationService", "EngagmentAnalytics", "AdsContext"};

Names Join(std::initializer_list<Names> parts) {
  Names out;
  for (const Names& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::vector<TableCase> Cases() {
  // DoOnMainThread sits at index 8 of the registry, but its Order of -10000 brings it to the
  // front; the other rows keep their table order.
  const Names all = Join({{"DoOnMainThread"}, kAdRows, {"IronSourceService"}, kFirebaseRows, kPlainRows});
  const Names startedAll = Join({{"IronSourceService"}, kFirebaseRows});
  // The attribution row depends on the platform: 11, 8, 7 and 0 each add one of their own at the
  // end, and 13 adds none. So Windows with QmrAppsflyers off expects the same lists as desktop.
  return {
      {"desktop", 13, {}, all, startedAll},
      {"android", 11, {}, Join({all, {"AppsflyerAndroidService"}}), Join({startedAll, {"AppsflyerAndroidService"}})},
      {"ios", 8, {}, Join({all, {"AppsflyerIosService"}}), Join({startedAll, {"AppsflyerIosService"}})},
      {"windows_editor", 7, {}, Join({all, {"AppsflyerWindowsService"}}), Join({startedAll, {"AppsflyerWindowsService"}})},
      {"mac_editor", 0, {}, Join({all, {"AppsflyerMacService"}}), Join({startedAll, {"AppsflyerMacService"}})},
      {"android_no_firebase", 11, {"QmrFirebase_Gen4"},
       Join({{"DoOnMainThread"}, kAdRows, {"IronSourceService"}, kPlainRows, {"AppsflyerAndroidService"}}),
       {"IronSourceService", "AppsflyerAndroidService"}},
      // Keys match ignoring letter case; the three ad-format services have no package and stay.
      {"android_no_ad_network", 11, {"qmrironsource"},
       Join({{"DoOnMainThread"}, kAdRows, kFirebaseRows, kPlainRows, {"AppsflyerAndroidService"}}),
       Join({kFirebaseRows, {"AppsflyerAndroidService"}})},
      {"windows_no_attribution", 7, {"QmrAppsflyers"}, all, startedAll},
      {"desktop_everything_off", 13, {"QmrIronSource", "QmrFirebase_Gen4", "QmrAppsflyers"},
       Join({{"DoOnMainThread"}, kAdRows, kPlainRows}), {}},
  };
}

// Only the rows built into this program.
Names Built(const Names& names) {
  Names out;
  for (const std::string& n : names) {
    const ServiceRow* row = ServiceRegistry::Find(n);
    if (row && row->factory) out.push_back(n);
  }
  return out;
}

std::string Joined(const Names& keys) {
  std::string s;
  // The comma goes before each key but the first: two keys A and B give "A,B", and an empty list
  // gives an empty string.
  for (const std::string& k : keys) s += (s.empty() ? "" : ",") + k;
  return s;
}

class ServiceTableTest : public ::testing::TestWithParam<TableCase> {
 protected:
  // All three are static and outlive the world of a test; actions left in the queue would
  // otherwise run in a later one.
  void TearDown() override {
    Application::SetPlatformCode(Application::kLinuxPlatformCode);
    ServiceConfigurations::SetPackagesOffForRun({});
    DoOnMainThread::Clear();
  }
};

TEST_P(ServiceTableTest, InjectsAndStartsInRegistryOrder) {
  const TableCase& c = GetParam();
  // Platform and switches must be set before the container exists, because injection reads them
  // inside AddComponent.
  Application::SetPlatformCode(c.platform);
  ServiceConfigurations::SetPackagesOffForRun(c.packagesOff);
  Names injected, started;
  {
    test::HeadlessWorld world;
    auto* container = world->CreateObject("Bootstrap")->AddComponent<Bootstrap>();
    // Copied out of the block, since the container goes with its world before the lists are
    // compared.
    injected = container->injectedServices();
    // The started list is filled on the first frame, so it takes one Step; the injected list is
    // complete without it.
    world->Step();
    started = container->startedServices();
  }
  EXPECT_EQ(injected, Built(c.injected));
  EXPECT_EQ(started, Built(c.started));
}

TEST_P(ServiceTableTest, TheCommandPrintsTheSameOrder) {
  const TableCase& c = GetParam();
  // The command runs in a process of its own, which the static settings of this one do not reach,
  // so platform and switches travel as arguments.
  std::string command = std::string(GLYPH_GLYPHRUN) + " services --platform " + std::to_string(c.platform);
  if (!c.packagesOff.empty()) command += " --packages-off " + Joined(c.packagesOff);
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 4096> buffer{};
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
  // pclose waits for the command and returns its exit status, so it comes after all output has
  // been read; 0 means a normal exit with code 0.
  ASSERT_EQ(pclose(pipe), 0) << out;
  // Parsing throws on anything beyond one JSON value, so the command may print nothing else to
  // standard output.
  auto line = nlohmann::json::parse(out);
  EXPECT_EQ(line.at("injected").get<Names>(), Built(c.injected));
  EXPECT_EQ(line.at("started").get<Names>(), Built(c.started));
}

INSTANTIATE_TEST_SUITE_P(PlatformsAndSwitches, ServiceTableTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(ServiceRegistryTest, KeepsTheRegistryRowsWithTheirMarkers) {
  const auto& rows = ServiceRegistry::Rows();
  // The checks below go by index, so a row inserted or moved in the registry shifts them and needs
  // new numbers here.
  ASSERT_EQ(rows.size(), 16u);
  EXPECT_EQ(rows[0].className, "IronsourceBanner");
  EXPECT_EQ(rows[8].className, "DoOnMainThread");
  EXPECT_EQ(rows[8].inject.Order, -10000);
  EXPECT_EQ(rows[9].kind, ServiceKind::PlainObject);
  EXPECT_EQ(rows[12].inject.TargetPlatform, 11);
  EXPECT_EQ(rows[15].inject.TargetPlatform, 8);
  EXPECT_EQ(rows[4].inject.Package, "QmrFirebase_Gen4");
  Names startup;
  // The search goes by the start-up marker alone, in table order: all four attribution rows
  // appear, although each targets a different platform.
  for (const ServiceRow* row : Utils::FindTypesWithStartupService()) startup.push_back(row->className);
  EXPECT_EQ(startup, (Names{"IronSourceService", "FirebaseAnalyticsService", "FirebaseMessagingService",
                            "FirebaseRemoteConfigService", "GoogleServiceChecker", "AppsflyerAndroidService",
                            "AppsflyerWindowsService", "AppsflyerMacService", "AppsflyerIosService"}));
}

TEST(ServiceRegistryTest, FindClassResolvesOverTheSameTable) {
  // A class is found with an empty module, with GlyphRunner as the module, or with the module
  // after a comma in the name. Another module gives nothing, even for a class that exists.
  EXPECT_EQ(Utils::FindClass("", "ConfigurationService"), ServiceRegistry::Find("ConfigurationService"));
  EXPECT_EQ(Utils::FindClass("GlyphRunner", "AdsContext"), ServiceRegistry::Find("AdsContext"));
  EXPECT_EQ(Utils::FindClass("", "AdsContext, GlyphRunner"), ServiceRegistry::Find("AdsContext"));
  EXPECT_EQ(Utils::FindClass("", "NoSuchService"), nullptr);
  EXPECT_EQ(Utils::FindClass("SomeOtherModule", "AdsContext"), nullptr);
  EXPECT_TRUE(Utils::FindTypesWithInjectService("SomeOtherModule").empty());
}

// A row whose factory is not provided (its class is not built) is skipped by injection.
TEST(ServiceRegistryTest, ARowWithoutAFactoryIsNotInjected) {
  // Provide swaps the factory in the shared registry and returns the previous one, which must be
  // kept to undo the change. The row itself stays in the table.
  ServiceFactory kept = ServiceRegistry::Provide("AdsContext", {});
  Names injected;
  {
    test::HeadlessWorld world;
    injected = world->CreateObject("Bootstrap")->AddComponent<Bootstrap>()->injectedServices();
  }
  // Put back before the checks, so later tests find the registry whole whatever the outcome here.
  ServiceRegistry::Provide("AdsContext", kept);
  EXPECT_EQ(std::count(injected.begin(), injected.end(), "AdsContext"), 0);
  // Shows that only the emptied row was passed over and injection went on for the others.
  EXPECT_EQ(std::count(injected.begin(), injected.end(), "ConfigurationService"), 1);
}

}  // namespace
}  // namespace glyph

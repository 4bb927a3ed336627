// The package switches and the configuration records: the switch file's rules, what a broken or
// missing file means, and loading a service's record by the name its class declares.
#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "game/services/configuration_records.h"
#include "game/services/configuration_service.h"
#include "game/services/service_configurations.h"

namespace glyph {
namespace {

// A table of switch files goes through Parse and IsEnable, and further tests load the shipped
// switch file and the services' records. A package is on unless a readable entry turns it off. A
// record is found by the name in a class's kServiceConfiguration marker, or by a name given
// directly, and a registered record is taken before the file. Tests that change static state
// (packages off for a run, registered records, the platform code) put it back themselves, as there
// is no fixture to do it.
struct SwitchCase {
  const char* label;
  const char* file;
  const char* key;
  bool on;
};

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, DecidesAsTheFileSays) {
  const SwitchCase& c = GetParam();
  EXPECT_EQ(ServiceConfigurations::Parse(c.file).IsEnable(c.key), c.on);
}

// Labels become gtest test names, so they must be unique and hold only letters, digits and
// underscores. Broken JSON, a string in place of a boolean, absent or empty configs and an
// unlisted key all leave the package on. With duplicate names the first entry decides: true then
// false is on, false then true is off.
INSTANTIATE_TEST_SUITE_P(
    Files, SwitchTest,
    ::testing::Values(
        SwitchCase{"off", R"({"configs":[{"name":"QmrIronSource","enable":false}]})", "QmrIronSource", false},
        SwitchCase{"case_blind", R"({"configs":[{"name":"qmrIRONSOURCE","enable":false}]})", "QmrIronSource", false},
        SwitchCase{"first_entry_decides_on",
                   R"({"configs":[{"name":"QmrAppsflyers","enable":true},{"name":"QmrAppsflyers","enable":false}]})",
                   "QmrAppsflyers", true},
        SwitchCase{"first_entry_decides_off",
                   R"({"configs":[{"name":"QmrAppsflyers","enable":false},{"name":"QmrAppsflyers","enable":true}]})",
                   "QmrAppsflyers", false},
        SwitchCase{"enable_true_changes_nothing", R"({"configs":[{"name":"QmrFirebase_Gen4","enable":true}]})",
                   "QmrFirebase_Gen4", true},
        SwitchCase{"other_key", R"({"configs":[{"name":"QmrFirebase_Gen4","enable":false}]})", "QmrIronSource", true},
        SwitchCase{"no_package_cannot_be_switched_off", R"({"configs":[{"name":"","enable":false}]})", "", true},
        SwitchCase{"not_json", "{configs: nope", "QmrIronSource", true},
        SwitchCase{"wrong_kind", R"({"configs":[{"name":"QmrIronSource","enable":"no"}]})", "QmrIronSource", true},
        SwitchCase{"configs_absent", R"({"other":1})", "QmrIronSource", true},
        SwitchCase{"configs_empty", R"({"configs":[]})", "QmrIronSource", true}),
    [](const auto& info) { return std::string(info.param.label); });

// An unlisted package counts as on, so this holds whether the file names a key with true or leaves
// it out.
TEST(ServiceConfigurationsTest, TheShippedFileSwitchesEveryPackageOn) {
  ServiceConfigurations shipped = ServiceConfigurations::Load();
  for (const char* key : {"QmrIronSource", "QmrFirebase_Gen4", "QmrAppsflyers"}) EXPECT_TRUE(shipped.IsEnable(key)) << key;
}

TEST(ServiceConfigurationsTest, PackagesOffForARunDecideBeforeTheFile) {
  ServiceConfigurations::SetPackagesOffForRun({"QmrAppsflyers"});
  ServiceConfigurations loaded = ServiceConfigurations::Load();
  // Reset before the checks, so a failure cannot carry the setting into other tests. The loaded
  // object took the list at Load and keeps its answer.
  ServiceConfigurations::SetPackagesOffForRun({});
  EXPECT_FALSE(loaded.IsEnable("QmrAppsflyers"));
  EXPECT_TRUE(loaded.IsEnable("QmrIronSource"));
}

struct WithRecord {
  static inline const ServiceConfigurationAttribute kServiceConfiguration{"ironsource", "IronSourceConfiguration"};
};
// The record type is a valid one, so the lookup can fail only on the name.
struct WithMissingRecord {
  static inline const ServiceConfigurationAttribute kServiceConfiguration{"no_such_record", "IronSourceConfiguration"};
};
// Has no kServiceConfiguration at all, so GetConfiguration must detect the missing member at
// compile time for the call below to build.
struct WithoutMarker {};

TEST(ConfigurationServiceTest, LoadsTheRecordTheClassNamesFromTheContentFolder) {
  LogCapture log;
  ConfigurationService service;
  auto record = service.GetConfiguration<WithRecord, IronSourceConfiguration>();
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->appKeyAndroid.empty());
  EXPECT_FALSE(record->appKeyIos.empty());
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 0);
  // LoadRecord takes the record name itself, so no marker class is needed.
  auto attribution = ConfigurationService::LoadRecord<AppsflyerConfiguration>("appsflyer");
  ASSERT_NE(attribution, nullptr);
  EXPECT_FALSE(attribution->devKey.empty());
}

TEST(ConfigurationServiceTest, AMissingRecordIsAnErrorLineAndNone) {
  LogCapture log;
  ConfigurationService service;
  // The extra parentheses keep the macro from splitting its arguments at the comma between the
  // template arguments.
  EXPECT_EQ((service.GetConfiguration<WithMissingRecord, IronSourceConfiguration>()), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not found no_such_record asset"));
}

TEST(ConfigurationServiceTest, AClassWithoutAMarkerGivesNoneWithoutALogLine) {
  LogCapture log;
  ConfigurationService service;
  EXPECT_EQ((service.GetConfiguration<WithoutMarker, IronSourceConfiguration>()), nullptr);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ConfigurationServiceTest, ARegisteredRecordComesBeforeTheFile) {
  IronSourceConfiguration mine;
  mine.appKeyAndroid = "registered";
  // The content folder has a record of the same name, so the key value shows which source
  // answered.
  Resources::Register<IronSourceConfiguration>("ironsource", mine);
  auto record = ConfigurationService::LoadRecord<IronSourceConfiguration>("ironsource");
  // Cleared before the ASSERT, which would leave the test on failure with the record still
  // registered. The loaded record must stay usable without its registration.
  Resources::Clear();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->appKeyAndroid, "registered");
}

TEST(ConfigurationRecordsTest, ReadsTheRecordsFieldsAndRefusesWrongKinds) {
  auto c = IronSourceConfiguration::FromJson(R"({"appKeyIos":"i","appKeyAndroid":"a","consent":true})");
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->appKeyIos, "i");
  EXPECT_EQ(c->appKeyAndroid, "a");
  EXPECT_TRUE(c->consent);
  // One field of the wrong kind refuses the whole record instead of leaving that field at its
  // default.
  EXPECT_FALSE(IronSourceConfiguration::FromJson(R"({"consent":"yes"})").has_value());
  EXPECT_FALSE(IronSourceConfiguration::FromJson("[1,2]").has_value());
  EXPECT_FALSE(AppsflyerConfiguration::FromJson(R"({"devKey":5})").has_value());
}

TEST(ConfigurationRecordsTest, TheKeyIsTheIosOneOnlyOnIos) {
  IronSourceConfiguration c;
  c.appKeyIos = "ios";
  c.appKeyAndroid = "android";
  // Desktop, editor and Android codes all take the Android key; code 8 alone selects the other.
  for (int platform : {11, 13, 7, 0}) {
    Application::SetPlatformCode(platform);
    EXPECT_EQ(c.GetKey(), "android") << platform;
  }
  Application::SetPlatformCode(8);
  EXPECT_EQ(c.GetKey(), "ios");
  Application::SetPlatformCode(Application::kLinuxPlatformCode);
}

}  // namespace
}  // namespace glyph

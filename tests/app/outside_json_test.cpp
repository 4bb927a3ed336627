// Every JSON document the game reads from outside meets the same limits: one nested 500,000 deep
// (1 MB, within the size limit) is refused with its reason instead of exhausting the stack of the
// code that walks it,
// and a settings file past 1 MiB is refused by name before it is read.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "engine/folders.h"
#include "engine/log.h"
#include "game/ads/network/ad_network_settings.h"
#include "game/analytics/analytics_settings.h"
#include "game/analytics/push_messaging.h"
#include "game/analytics/remote_config.h"
#include "game/services/configuration_records.h"
#include "game/services/service_configurations.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

const std::string& DeepValue() {
  static const std::string deep = std::string(500000, '[') + std::string(500000, ']');
  return deep;
}

TEST(OutsideJson, EveryReaderRefusesADocumentNestedTooDeep) {
  const std::string nesting = "it is nested deeper than 64 levels";
  struct Reader {
    const char* name;
    std::function<std::string()> read;  // the reason it was refused, or "" when taken
  };
  const Reader readers[] = {
      {"remote configuration",
       [] {
         std::map<std::string, std::string> values;
         std::string why;
         return RemoteConfig::ParseDocument("{\"a\":" + DeepValue() + "}", values, &why) ? "" : why;
       }},
      {"analytics settings",
       [] {
         AnalyticsSettings settings;
         Status s = ApplyAnalyticsSettings("{\"collector_url\":" + DeepValue() + "}", settings);
         return s ? std::string() : s.message();
       }},
      {"ad network settings",
       [] {
         std::string why;
         return AdNetworkSettings::Parse("{\"placements\":" + DeepValue() + "}", &why) ? "" : why;
       }},
      {"push message",
       [] {
         std::string why;
         return PushMessaging::ParseMessage("{\"data\":{\"k\":" + DeepValue() + "}}", why) ? "" : why;
       }},
  };
  for (const Reader& r : readers) EXPECT_EQ(r.read(), nesting) << r.name;
  // The service records have no reason to give: a document they refuse is no record at all.
  EXPECT_TRUE(ServiceConfigurations::Parse("{\"configs\":" + DeepValue() + "}").configs.empty());
  EXPECT_FALSE(IronSourceConfiguration::FromJson("{\"appKeyIos\":" + DeepValue() + "}"));
  EXPECT_FALSE(AppsflyerConfiguration::FromJson("{\"devKey\":" + DeepValue() + "}"));
}

TEST(OutsideJson, AnAnalyticsSettingsFilePastTheLimitIsRefusedByName) {
  test::TempDir dir;
  Folders::SetPersistentDataPath(dir.path());
  const auto file = dir / "analytics-settings.json";
  { std::ofstream(file) << "{\"messaging_topic\": \"" << std::string(1 << 20, 'a') << "\"}"; }
  LogCapture log;
  const AnalyticsSettings settings = LoadAnalyticsSettings();
  EXPECT_EQ(settings.messagingTopic, AnalyticsSettings().messagingTopic);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read " + file.string() + ": it is larger than 1 MiB (its settings are ignored)"));
}

}  // namespace
}  // namespace glyph

// outside_json_fuzz: any bytes to every reader of a JSON document from outside (the remote
// configuration, the analytics and ad network settings, the service configuration and records, a
// push message, glyphrun-save's description). None may crash or hang; a description the save tool
// takes writes and reads back to the same save.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/log.h"
#include "game/ads/network/ad_network_settings.h"
#include "game/analytics/analytics_settings.h"
#include "game/analytics/push_messaging.h"
#include "game/analytics/remote_config.h"
#include "game/services/configuration_records.h"
#include "game/services/service_configurations.h"
#include "tools/glyphrun-save/save_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (glyph::Log::SetQuiet(true), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::map<std::string, std::string> values;
  std::string why;
  (void)glyph::RemoteConfig::ParseDocument(text, values, &why);
  glyph::AnalyticsSettings settings;
  (void)glyph::ApplyAnalyticsSettings(text, settings);
  (void)glyph::AdNetworkSettings::Parse(text, &why);
  (void)glyph::ServiceConfigurations::Parse(text);
  (void)glyph::IronSourceConfiguration::FromJson(text);
  (void)glyph::AppsflyerConfiguration::FromJson(text);
  (void)glyph::PushMessaging::ParseMessage(text, why);
  if (auto save = glyph::SaveFromJson(text); save.ok()) {
    auto again = glyph::SaveFromJson(glyph::SaveToJson(*save));
    if (!again.ok() || !again->SameValues(*save)) std::abort();
  }
  return 0;
}

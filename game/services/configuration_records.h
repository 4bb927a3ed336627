// configuration_records.h: the per-service configuration records in the resource store ("ironsource",
// "appsflyer"). Their keys are deployment data: nothing logs them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace glyph {

// The ad network's settings for IronSourceService.
struct IronSourceConfiguration {
  std::string appKeyIos;
  std::string appKeyAndroid;
  bool consent = false;  // the user-consent setting passed to the ad network at start-up

  // The key of the running platform: appKeyIos on iOS (code 8), appKeyAndroid elsewhere.
  std::string GetKey() const;
  // JSON with the field names as members; none when it does not parse as one record.
  static std::optional<IronSourceConfiguration> FromJson(std::string_view text);
};

// The attribution service's settings.
struct AppsflyerConfiguration {
  std::string devKey;
  std::string appId;  // the iOS attribution service's store identifier
  static std::optional<AppsflyerConfiguration> FromJson(std::string_view text);
};

}  // namespace glyph

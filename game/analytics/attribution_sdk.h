// attribution_sdk.h: our install-attribution layer, the platform the attribution services talk
// to. Once it has a developer key and is started, rich events (a name and text pairs) go to the
// event store under the back end "attribution". The developer key is deployment data: it is kept
// in memory only and never logged or stored.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace glyph {

class AttributionSdk {
 public:
  static void SetDeveloperKey(const std::string& devKey);
  static void SetAppId(const std::string& appId);
  // Starts the SDK (Android): its conversion callbacks would go to the named scene object.
  static void Init(const std::string& devKey, const std::string& callbackObject);
  static void RequestConversionData();
  static void TrackAppLaunch();  // starts the SDK (iOS)
  // Pairs in the order given; dropped while the SDK has not started.
  static void TrackRichEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& values);
  static bool started();
  static void Reset();  // tests
};

}  // namespace glyph

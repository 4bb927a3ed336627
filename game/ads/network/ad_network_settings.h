// ad_network_settings.h: how our ad network behaves, from the content folder's
// Resources/AdNetwork.json, so every outcome (fill, no fill, failure, a long video) can be
// produced on purpose. Times are real seconds on the engine's real-time clock.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

// What every request meets: ads fill, nothing fills, or ads fill but fail to show.
enum class AdOutcome { Fill, NoFill, Fail };
std::optional<AdOutcome> ParseAdOutcome(std::string_view text);  // "fill" | "nofill" | "fail"
const char* ToString(AdOutcome outcome);

struct AdNetworkPlacementSetting {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

struct AdNetworkSettings {
  AdOutcome outcome = AdOutcome::Fill;
  double fillRate = 1;               // with Fill: the share of loads that fill
  double loadDelaySeconds = 1;       // request (or start) to ready / load failed
  double showDelaySeconds = 0.2;     // show request to opened / show failed
  double videoSeconds = 3;           // a rewarded video's length
  double interstitialSeconds = 3;    // until an interstitial may be closed
  double autoCloseSeconds = 1;       // after the end, the ad closes itself unless closed before
  double musicSeconds = 6;           // of the promoted song's music the ad plays
  int noFillCode = 509;              // "no ad to show"
  int loadFailureCode = 510;         // a load that failed
  int showFailureCode = 520;         // a show that failed
  int seed = 1;                      // of the fill-rate draws and, headless, of the promoted songs
                                     // (the game's own random source is left alone)
  std::string defaultPlacement = "DefaultRewardedVideo";
  std::vector<AdNetworkPlacementSetting> placements = {{"DefaultRewardedVideo", "Revive", 1}};

  static constexpr double kLongestSeconds = 600;   // of every time above
  static constexpr int kLargestReward = 1000000;  // a placement's rewardAmount

  // Members left out keep these defaults; an error names what is wrong. A number past its range is
  // clamped, with a warning naming the member and `where` it was read.
  static std::optional<AdNetworkSettings> Parse(std::string_view json, std::string* error = nullptr,
                                                std::string_view where = "the ad network settings");
  // Resources/AdNetwork.json, or the defaults (with a warning when the file is there but bad).
  static AdNetworkSettings Load();
};

}  // namespace glyph

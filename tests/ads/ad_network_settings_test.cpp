// The ad network's settings file: its numbers are kept to their ranges with a warning naming the
// member (a seed or a code past 32 bits no longer wraps, a 10^9 s video is 600 s), and what is of
// the wrong kind still falls back to the defaults.
#include "game/ads/network/ad_network_settings.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace glyph {
namespace {

TEST(AdNetworkSettingsFile, NumbersPastTheirRangeAreClampedWithAWarning) {
  LogCapture log;
  std::string error;
  auto s = AdNetworkSettings::Parse(R"({"video_seconds": 1e9, "show_delay_seconds": -1, "fill_rate": 7,
      "seed": 1099511627776, "no_fill_code": -99999999999,
      "placements": [{"placementName": "P", "rewardName": "R", "rewardAmount": -5}]})",
                                    &error, "AdNetwork.json");
  ASSERT_TRUE(s) << error;
  EXPECT_DOUBLE_EQ(s->videoSeconds, 600);
  EXPECT_DOUBLE_EQ(s->showDelaySeconds, 0);
  EXPECT_DOUBLE_EQ(s->fillRate, 1);
  EXPECT_EQ(s->seed, INT32_MAX);
  EXPECT_EQ(s->noFillCode, INT32_MIN);
  ASSERT_EQ(s->placements.size(), 1u);
  EXPECT_EQ(s->placements[0].rewardAmount, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"video_seconds\" of AdNetwork.json is 1e+09, outside 0 to 600; 600 is used"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"seed\" of AdNetwork.json is 1099511627776, outside -2147483648 to 2147483647"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"rewardAmount\" of AdNetwork.json is -5, outside 0 to 1000000; 0 is used"));
  EXPECT_EQ(log.CountLevel(LogLevel::Warning), 6);
}

TEST(AdNetworkSettingsFile, NumbersOfTheWrongKindAreStillRefused) {
  for (const char* json : {R"({"video_seconds": "long"})", R"({"seed": 1.5})", R"({"fill_rate": null})"}) {
    std::string error;
    EXPECT_FALSE(AdNetworkSettings::Parse(json, &error)) << json;
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace glyph

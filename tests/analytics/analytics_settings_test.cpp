// The analytics settings' numbers: each is kept to its range with a warning naming it and the file,
// so a bound of 10^13 MB can no longer overflow into the store's smallest bound, nor a timeout of
// 2^32 ms into none; what is not a positive whole number is still refused.
#include "game/analytics/analytics_settings.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace glyph {
namespace {

TEST(AnalyticsSettings, NumbersPastTheirRangeAreClampedWithAWarning) {
  struct Case {
    const char* json;
    int64_t storeMaxBytes;
    int batchEvents, timeoutMs;
    const char* warning;  // "" when none
  };
  const AnalyticsSettings defaults;
  const Case cases[] = {
      {R"({"store_max_mb": 10000000000000})", 64ll << 30, 200, 5000,
       "\"store_max_mb\" of my.json is 10000000000000, outside 1 to 65536; 65536 is used"},
      {R"({"store_max_mb": 18446744073709551615})", 64ll << 30, 200, 5000, "outside 1 to 65536"},
      {R"({"store_max_kb": 1})", 64 << 10, 200, 5000, "\"store_max_kb\" of my.json is 1, outside 64 to 67108864; 64 is used"},
      {R"({"collector_timeout_ms": 4294967296})", defaults.storeMaxBytes, 200, 60000, "outside 100 to 60000; 60000 is used"},
      {R"({"collector_batch_events": 1000000000})", defaults.storeMaxBytes, 10000, 5000, "outside 1 to 10000"},
      {R"({"store_max_mb": 2, "collector_timeout_ms": 900})", 2 << 20, 200, 900, ""},
  };
  for (const Case& c : cases) {
    LogCapture log;
    AnalyticsSettings s;
    ASSERT_TRUE(ApplyAnalyticsSettings(c.json, s, "my.json").ok()) << c.json;
    EXPECT_EQ(s.storeMaxBytes, c.storeMaxBytes) << c.json;
    EXPECT_EQ(s.collectorBatchEvents, c.batchEvents) << c.json;
    EXPECT_EQ(s.collectorTimeoutMs, c.timeoutMs) << c.json;
    if (*c.warning) {
      EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.json;
    } else {
      EXPECT_EQ(log.CountLevel(LogLevel::Warning), 0) << c.json;
    }
  }
}

TEST(AnalyticsSettings, WhatIsNotAPositiveWholeNumberIsStillRefused) {
  for (const char* json : {R"({"store_max_mb": 0})", R"({"store_max_mb": -3})", R"({"collector_timeout_ms": 1.5})",
                           R"({"collector_batch_events": "9"})"}) {
    AnalyticsSettings s;
    Status st = ApplyAnalyticsSettings(json, s);
    ASSERT_FALSE(st.ok()) << json;
    EXPECT_NE(st.message().find("must be a positive whole number"), std::string::npos) << st.message();
    EXPECT_EQ(s.storeMaxBytes, AnalyticsSettings().storeMaxBytes);
  }
}

}  // namespace
}  // namespace glyph

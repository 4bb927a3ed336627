// analytics_settings.h: how our analytics suite is set up on a machine: the store's bound, the
// optional collector, the remote-configuration source and the push topic. Read from the resource
// "AnalyticsSettings" shipped with the game, then from "analytics-settings.json" in the
// persistent-data folder (a studio's or a tester's overrides, member by member).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/result.h"

namespace glyph {

struct AnalyticsSettings {
  int64_t storeMaxBytes = 50ll * 1024 * 1024;  // "store_max_mb"
  bool logCommits = false;          // "log_commits": each committed batch id on stderr
  std::string collectorUrl;         // "collector_url": empty keeps the HTTP sink off
  int collectorBatchEvents = 200;   // "collector_batch_events"
  int collectorTimeoutMs = 5000;    // "collector_timeout_ms"
  std::string remoteConfigSource;   // "remote_config": a URL or a file (relative: to the content folder)
  std::string messagingTopic = "TestTopic";  // "messaging_topic"
};

// Merges the members present in one JSON text over `settings`; an error names the bad member. A
// number past its range is clamped, with a warning naming the member and `where` it was read.
Status ApplyAnalyticsSettings(const std::string& jsonText, AnalyticsSettings& settings,
                              std::string_view where = "the analytics settings");
// The settings of this machine (shipped resource, then the data folder's file); a bad file is
// logged and its members ignored.
AnalyticsSettings LoadAnalyticsSettings();

// analytics.sqlite in the persistent-data folder.
std::filesystem::path AnalyticsStorePath();

}  // namespace glyph

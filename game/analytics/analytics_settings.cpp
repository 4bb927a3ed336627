// analytics_settings.cpp: reading the suite's settings.
#include "game/analytics/analytics_settings.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace glyph {

// Merges settings from JSON texts in layers. ApplyAnalyticsSettings works on a copy and assigns it
// to the caller's struct only once every member has passed, so one bad member leaves the whole
// struct as it was. LoadAnalyticsSettings starts from the struct's defaults and applies the
// shipped resource, then the local file, so the later layer wins member by member.
Status ApplyAnalyticsSettings(const std::string& jsonText, AnalyticsSettings& settings) {
  nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return MakeError("not a JSON object");
  AnalyticsSettings next = settings;
  // The type of the field picks the check, and an absent member leaves the field untouched.
  auto member = [&](const char* name, auto& field) -> Status {
    auto it = doc.find(name);
    if (it == doc.end()) return {};
    using T = std::decay_t<decltype(field)>;
    if constexpr (std::is_same_v<T, bool>) {
      if (!it->is_boolean()) return MakeError(std::string("\"") + name + "\" must be true or false");
      field = it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!it->is_string()) return MakeError(std::string("\"") + name + "\" must be a string");
      field = it->get<std::string>();
    } else {
      // The type test comes first, so get runs only on an integer; 0, -5 and 2.5 are all refused.
      if (!it->is_number_integer() || it->get<int64_t>() <= 0)
        return MakeError(std::string("\"") + name + "\" must be a positive whole number");
      field = static_cast<T>(it->get<int64_t>());
    }
    return {};
  };
  int64_t megabytes = settings.storeMaxBytes / (1024 * 1024);
  GLYPH_TRY(member("store_max_mb", megabytes));
  next.storeMaxBytes = megabytes * 1024 * 1024;
  // Read after the megabytes, so it wins when both are present: 50 MB with 512 KB gives 524288
  // bytes.
  if (auto kb = doc.find("store_max_kb"); kb != doc.end()) {  // small bounds, for tests and trials
    if (!kb->is_number_integer() || kb->get<int64_t>() <= 0) return MakeError("\"store_max_kb\" must be a positive whole number");
    next.storeMaxBytes = kb->get<int64_t>() * 1024;
  }
  GLYPH_TRY(member("log_commits", next.logCommits));
  GLYPH_TRY(member("collector_url", next.collectorUrl));
  GLYPH_TRY(member("collector_batch_events", next.collectorBatchEvents));
  GLYPH_TRY(member("collector_timeout_ms", next.collectorTimeoutMs));
  GLYPH_TRY(member("remote_config", next.remoteConfigSource));
  GLYPH_TRY(member("messaging_topic", next.messagingTopic));
  settings = next;
  return {};
}

AnalyticsSettings LoadAnalyticsSettings() {
  AnalyticsSettings settings;
  if (auto shipped = Resources::LoadText("AnalyticsSettings"); shipped) {
    if (Status s = ApplyAnalyticsSettings(*shipped, settings); !s)
      Log::Error("AnalyticsSettings: " + s.message());
  }
  const auto local = Folders::PersistentDataPath() / "analytics-settings.json";
  std::error_code ec;
  // A missing file is normal and logs nothing; one that exists but can't be read is reported like
  // a malformed one.
  if (std::filesystem::is_regular_file(local, ec)) {
    auto text = ReadFileText(local);
    Status s = text ? ApplyAnalyticsSettings(*text, settings) : Status(text.error());
    if (!s) Log::Error(local.string() + ": " + s.message() + " (its settings are ignored)");
  }
  return settings;
}

std::filesystem::path AnalyticsStorePath() { return Folders::PersistentDataPath() / "analytics.sqlite"; }

}  // namespace glyph

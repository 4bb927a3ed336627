// analytics_settings.cpp: reading the suite's settings.
#include "game/analytics/analytics_settings.h"

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/read_range.h"
#include "engine/resources.h"
#include "game/core/json_document.h"

namespace glyph {

namespace {
// The ranges of the numbers (docs/analytics.md lists them): a number past its range is clamped
// with a warning. The store's bound is counted in bytes, so megabytes are bounded well below an
// overflow of that count.
struct WholeRange {
  // Both the key looked up in the document and the name quoted in errors and warnings.
  const char* name;
  int64_t lo, hi;
};
// The top is 64 GiB, 68719476736 bytes: too much for 32 bits, but far inside int64_t.
constexpr WholeRange kStoreMaxMb{"store_max_mb", 1, 64 * 1024};
// The same 64 GiB at the top, but a much lower floor of 64 KiB.
constexpr WholeRange kStoreMaxKb{"store_max_kb", 64, 64 * 1024 * 1024};
// This range and the next fit an int, so the casts that store them lose nothing.
constexpr WholeRange kBatchEvents{"collector_batch_events", 1, 10000};
constexpr WholeRange kTimeoutMs{"collector_timeout_ms", 100, 60000};
}  // namespace

// All or nothing: members are read into a copy, and the first error returns with `settings`
// untouched. An absent member keeps its present value, so calls can be layered.
Status ApplyAnalyticsSettings(const std::string& jsonText, AnalyticsSettings& settings, std::string_view where) {
  auto parsed = ParseJsonDocument(jsonText);
  if (!parsed) return parsed.error();
  const nlohmann::json& doc = *parsed;
  if (doc.is_discarded() || !doc.is_object()) return MakeError("not a JSON object");
  AnalyticsSettings next = settings;
  // The type of the field decides which JSON type is accepted.
  auto member = [&](const char* name, auto& field) -> Status {
    auto it = doc.find(name);
    if (it == doc.end()) return {};
    using T = std::decay_t<decltype(field)>;
    // Must be resolved at compile time, as each branch only compiles for its own field type.
    if constexpr (std::is_same_v<T, bool>) {
      if (!it->is_boolean()) return MakeError(std::string("\"") + name + "\" must be true or false");
      field = it->get<bool>();
    } else {
      if (!it->is_string()) return MakeError(std::string("\"") + name + "\" must be a string");
      field = it->get<std::string>();
    }
    return {};
  };
  // A whole number, clamped to its range; nothing when the member is absent.
  auto whole = [&](const WholeRange& range) -> Result<std::optional<int64_t>> {
    auto it = doc.find(range.name);
    if (it == doc.end()) return std::optional<int64_t>();
    const std::optional<int64_t> value = JsonWholeNumber(*it);
    // Zero and negatives are refused, not clamped: store_max_kb of 0 is an error, while 10 is
    // raised to 64.
    if (!value || *value <= 0) return MakeError(std::string("\"") + range.name + "\" must be a positive whole number");
    return std::optional<int64_t>(
        ClampRead(*value, range.lo, range.hi, std::string("\"") + range.name + "\" of " + std::string(where)));
  };
  auto mb = whole(kStoreMaxMb);
  // Two layers: the Result fails on a bad value, and the optional inside is empty when the member
  // is absent.
  if (!mb) return mb.error();
  if (*mb) next.storeMaxBytes = **mb * 1024 * 1024;
  // Read after the megabytes, so it wins when both are given: 5 MB with 100 KB gives 102400 bytes.
  auto kb = whole(kStoreMaxKb);  // small bounds, for tests and trials
  if (!kb) return kb.error();
  if (*kb) next.storeMaxBytes = **kb * 1024;
  auto batch = whole(kBatchEvents);
  if (!batch) return batch.error();
  if (*batch) next.collectorBatchEvents = static_cast<int>(**batch);
  auto timeout = whole(kTimeoutMs);
  if (!timeout) return timeout.error();
  if (*timeout) next.collectorTimeoutMs = static_cast<int>(**timeout);
  GLYPH_TRY(member("log_commits", next.logCommits));
  GLYPH_TRY(member("collector_url", next.collectorUrl));
  GLYPH_TRY(member("remote_config", next.remoteConfigSource));
  GLYPH_TRY(member("messaging_topic", next.messagingTopic));
  settings = next;
  return {};
}

// Defaults first, then the shipped resource, then the player's local file, each overriding only
// the members it names. A file with an error is logged and contributes nothing.
AnalyticsSettings LoadAnalyticsSettings() {
  AnalyticsSettings settings;
  if (auto shipped = LoadJsonResource("AnalyticsSettings"); shipped) {
    if (Status s = ApplyAnalyticsSettings(*shipped, settings, "AnalyticsSettings"); !s)
      Log::Error("AnalyticsSettings: " + s.message());
  }
  const auto local = Folders::PersistentDataPath() / "analytics-settings.json";
  std::error_code ec;
  // With the error code, a failed check counts as no file instead of throwing.
  if (std::filesystem::is_regular_file(local, ec)) {
    auto text = ReadJsonFile(local);
    if (!text) {
      Log::Error(text.message() + " (its settings are ignored)");
    } else if (Status s = ApplyAnalyticsSettings(*text, settings, local.string()); !s) {
      Log::Error(local.string() + ": " + s.message() + " (its settings are ignored)");
    }
  }
  return settings;
}

// Only names the path, beside the local settings file; nothing is created or opened here.
std::filesystem::path AnalyticsStorePath() { return Folders::PersistentDataPath() / "analytics.sqlite"; }

}  // namespace glyph

// stored_event.h: one analytics event as our suite keeps it: when, which session, which back end,
// its name and its parameters with their types (text, integer or floating point); and the one
// JSON form of an event that the store, the export and the collector's wire format share.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/result.h"

namespace glyph {

struct StoredParam {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};

struct StoredEvent {
  int64_t timeMs = 0;        // Unix milliseconds, UTC
  std::string session;       // the run of the app that logged it
  std::string backend;       // "analytics" (our suite) or "attribution"
  std::string name;
  std::vector<StoredParam> params;  // in the order the back end passed them
};

// The back ends' names in the store.
inline constexpr const char* kAnalyticsBackend = "analytics";
inline constexpr const char* kAttributionBackend = "attribution";

// Parameters as one JSON object, types kept (a text stays a string, 3 stays an integer, 2.5 a
// number with a fraction). A later parameter of the same name replaces an earlier one.
std::string ParamsJson(const std::vector<StoredParam>& params);

// The export line of an event: {"time","session","backend","name","params"}; `paramsJson` is
// the object as stored.
std::string EventLineJson(int64_t timeMs, const std::string& session, const std::string& backend,
                          const std::string& name, const std::string& paramsJson);

// Times: ISO 8601 UTC with milliseconds ("2026-12-24T00:16:28.123Z").
std::string IsoTimeUtc(int64_t timeMs);
std::string IsoDayUtc(int64_t timeMs);  // "2026-12-24"
// Reads ISO 8601 UTC ("2026-12-24", "2026-12-24T00:16:28", with ".123" and "Z" or "+00:00"
// optional) or Unix seconds ("1798070188", fractions allowed) into Unix milliseconds.
Result<int64_t> ParseTimeArgument(const std::string& text);

int64_t NowUnixMs();
// A new random session id (16 hex digits).
std::string NewSessionId();

}  // namespace glyph

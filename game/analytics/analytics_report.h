// analytics_report.h: what a studio reads from the store: events by name and day, runs per song,
// clears per tab and mode, the revive rate, the run counter and the user properties; and the
// warehouse export, one event a line. Both only read: the store is opened read-only.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"

namespace glyph {

class SqliteDb;

// Opens the store for reading; a missing, unreadable, locked or foreign file is a clear error.
Result<std::unique_ptr<SqliteDb>> OpenStoreForReading(const std::filesystem::path& path);

struct ClearCount {
  std::string tab;   // the song's difficulty tab ("level")
  std::string mode;  // the obstacle mode ("type_song")
  int64_t clears = 0;
};

struct AnalyticsReport {
  int64_t events = 0;
  int64_t sessions = 0;
  std::string firstTime, lastTime;  // ISO 8601 UTC; empty without events
  std::map<std::string, int64_t> eventsByName;
  std::map<std::string, std::map<std::string, int64_t>> eventsByDay;  // day -> name -> count
  std::map<std::string, int64_t> runsPerSong;                         // "song_start" by song id
  std::map<std::string, std::vector<int64_t>> clearScores;            // "song_result" scores by song id, in time order
  std::vector<ClearCount> clearsPerTabAndMode;
  int64_t gameOvers = 0, revives = 0;
  std::optional<std::string> runCounter;  // user property "qmr_open_session"
  std::map<std::string, std::string> userProperties;
  int64_t droppedEvents = 0, droppedUnsentEvents = 0;
  int64_t unsentEvents = -1;  // events a collector has not acknowledged; -1 when no collector ever ran
};

Result<AnalyticsReport> BuildReport(SqliteDb& db);
std::string ReportText(const AnalyticsReport& report);
std::string ReportJsonText(const AnalyticsReport& report);

// Writes every event at or after `sinceMs` as one JSON line, oldest first.
Status ExportEvents(SqliteDb& db, int64_t sinceMs, const std::function<void(const std::string& line)>& out);

}  // namespace glyph

// analytics_report.cpp: the report's queries and its two forms, and the export.
#include "game/analytics/analytics_report.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/analytics/event_store.h"
#include "game/analytics/sqlite_db.h"
#include "game/analytics/stored_event.h"

namespace glyph {
namespace {

// Reads the event store through SQL and renders what it finds. OpenStoreForReading checks the file
// and begins a read transaction; BuildReport fills an AnalyticsReport query by query and gives up
// at the first failure; ReportText and ReportJsonText format that struct without touching the
// database. ExportEvents skips the struct and streams rows to a callback. Open errors are told
// apart by their text here: a message holding "locked" or "busy" becomes advice to try again, and
// others are passed on with the path.
std::string Describe(const std::filesystem::path& path, const std::string& error) {
  if (error.find("locked") != std::string::npos || error.find("busy") != std::string::npos)
    return "the analytics store " + path.string() + " is locked by another program; try again when it is done";
  return "the analytics store " + path.string() + " cannot be read: " + error;
}

// Runs a query whose rows go to `row`, with text parameters bound in order.
Status ForEachRow(SqliteDb& db, const std::string& sql, const std::vector<std::string>& binds,
                  const std::function<void(SqliteStatement&)>& row) {
  auto stmt = db.Prepare(sql);
  if (!stmt) return stmt.error();
  // SQLite numbers its parameters from 1, so binds[0] fills ?1.
  for (size_t i = 0; i < binds.size(); ++i) stmt->Bind(static_cast<int>(i + 1), binds[i]);
  for (;;) {
    // A step ends in one of three ways: an error, false once the rows have run out, or true with a
    // row ready. The callback must read its columns before the next step moves the statement on.
    auto more = stmt->Step();
    if (!more) return more.error();
    if (!*more) return {};
    row(*stmt);
  }
}

std::string Percent(int64_t part, int64_t whole) {
  // An empty whole gives a dash instead of a division by zero; 1 of 3 gives "33.3%".
  if (whole <= 0) return "-";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return buffer;
}

}  // namespace

Result<std::unique_ptr<SqliteDb>> OpenStoreForReading(const std::filesystem::path& path) {
  std::error_code ec;
  // With the error code passed, a failed lookup returns false instead of throwing, so a path that
  // can't be examined is also reported as having no store.
  if (!std::filesystem::exists(path, ec))
    return MakeError("no analytics store at " + path.string() + " (the game writes it once it has run)");
  if (!std::filesystem::is_regular_file(path, ec)) return MakeError(path.string() + " is not a file");
  auto db = SqliteDb::Open(path, SqliteDb::Mode::ReadOnly);
  if (!db) return MakeError(Describe(path, db.message()));
  // A read transaction sees one committed state of the store while the game writes on.
  if (Status begin = (*db)->Exec("BEGIN"); !begin) return MakeError(Describe(path, begin.message()));
  // Both tables must be there, which tells a store from some other SQLite file. This is also the
  // first read after BEGIN, and a plain BEGIN takes its snapshot only at the first read.
  auto tables = (*db)->QueryInt("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN ('events', 'user_properties')");
  if (!tables) return MakeError(Describe(path, tables.message()));
  if (*tables != 2) return MakeError(path.string() + " is not an analytics store (no events table)");
  return db;
}

// Order matters in places: the game-over and revive counts are looked up in eventsByName and the
// run counter in userProperties, so the queries filling those maps must come first. On an error
// the caller gets no half-filled report.
Result<AnalyticsReport> BuildReport(SqliteDb& db) {
  AnalyticsReport r;
  auto simple = [&](const std::string& sql, auto handle) { return ForEachRow(db, sql, {}, handle); };
  GLYPH_TRY(simple("SELECT count(*), count(DISTINCT session), min(time_ms), max(time_ms) FROM events",
                   [&](SqliteStatement& s) {
                     r.events = s.ColumnInt(0);
                     r.sessions = s.ColumnInt(1);
                     // An aggregate without GROUP BY yields one row even for an empty table, with
                     // null for min and max. Skipping the times then leaves both strings empty,
                     // which the two report forms test for.
                     if (r.events > 0) {
                       r.firstTime = IsoTimeUtc(s.ColumnInt(2));
                       r.lastTime = IsoTimeUtc(s.ColumnInt(3));
                     }
                   }));
  GLYPH_TRY(simple("SELECT name, count(*) FROM events GROUP BY name ORDER BY name",
                   [&](SqliteStatement& s) { r.eventsByName[s.ColumnText(0)] = s.ColumnInt(1); }));
  // The integer division turns milliseconds into whole seconds, and the day is a UTC day: 86399999
  // ms still falls on 1970-01-01, one millisecond more on 1970-01-02.
  GLYPH_TRY(simple("SELECT strftime('%Y-%m-%d', time_ms / 1000, 'unixepoch') AS day, name, count(*) "
                   "FROM events GROUP BY day, name ORDER BY day, name",
                   [&](SqliteStatement& s) { r.eventsByDay[s.ColumnText(0)][s.ColumnText(1)] = s.ColumnInt(2); }));
  // Parameters are read with their names bound: the names of the game's moments are data too.
  GLYPH_TRY(ForEachRow(db,
                       "SELECT coalesce(json_extract(params, ?2), ''), count(*) FROM events WHERE name = ?1 "
                       "AND json_valid(params) GROUP BY 1 ORDER BY 1",
                       {"song_start", "$.song_id"},
                       [&](SqliteStatement& s) { r.runsPerSong[s.ColumnText(0)] = s.ColumnInt(1); }));
  // Takes one row per result instead of a count, so each song's scores stay in time order, with
  // the id settling events of the same millisecond. Results without a song id gather under the
  // empty key.
  GLYPH_TRY(ForEachRow(db,
                       "SELECT coalesce(json_extract(params, ?2), ''), json_extract(params, ?3) FROM events "
                       "WHERE name = ?1 AND json_valid(params) ORDER BY time_ms, id",
                       {"song_result", "$.song_id", "$.score"}, [&](SqliteStatement& s) {
                         // The analytics back end sends integers as text; either form is read.
                         const std::string score = s.ColumnText(1);
                         char* end = nullptr;
                         const long long value = std::strtoll(score.c_str(), &end, 10);
                         // strtoll leaves end at the first character it can't use, so a score
                         // counts only if the whole text was a number: "1200" is kept, while
                         // "12.5" stops at the point and is dropped. Empty text needs its own
                         // test, since there end already sits on the terminator and the value
                         // would pass as 0.
                         if (!score.empty() && end && *end == '\0') r.clearScores[s.ColumnText(0)].push_back(value);
                       }));
  // A missing tab or mode becomes an empty string and so forms a group of its own, which
  // ReportText shows as a dash.
  GLYPH_TRY(ForEachRow(db,
                       "SELECT coalesce(json_extract(params, ?2), ''), coalesce(json_extract(params, ?3), ''), count(*) "
                       "FROM events WHERE name = ?1 AND json_valid(params) GROUP BY 1, 2 ORDER BY 1, 2",
                       {"song_result", "$.level", "$.type_song"}, [&](SqliteStatement& s) {
                         r.clearsPerTabAndMode.push_back({s.ColumnText(0), s.ColumnText(1), s.ColumnInt(2)});
                       }));
  // Looks before reading, so an absent name counts as 0 without being added to the map; operator[]
  // would insert it and the report would list an event that never happened.
  auto count = [&](const char* name) { return r.eventsByName.count(name) ? r.eventsByName.at(name) : 0; };
  r.gameOvers = count("song_fail");
  r.revives = count("song_revive");
  GLYPH_TRY(simple("SELECT name, value FROM user_properties ORDER BY name",
                   [&](SqliteStatement& s) { r.userProperties[s.ColumnText(0)] = s.ColumnText(1); }));
  if (auto it = r.userProperties.find("qmr_open_session"); it != r.userProperties.end()) r.runCounter = it->second;
  // A counter without a row leaves the field at its default: 0 for the dropped counts, -1 for
  // unsentEvents.
  GLYPH_TRY(ForEachRow(db, "SELECT name, value FROM counters WHERE name IN (?1, ?2, ?3)",
                       {EventStore::kDroppedCounter, EventStore::kDroppedUnsentCounter, EventStore::kSinkAckedCounter},
                       [&](SqliteStatement& s) {
                         const std::string name = s.ColumnText(0);
                         if (name == EventStore::kDroppedCounter) r.droppedEvents = s.ColumnInt(1);
                         else if (name == EventStore::kDroppedUnsentCounter) r.droppedUnsentEvents = s.ColumnInt(1);
                         else r.unsentEvents = s.ColumnInt(1);  // the acknowledged id; turned into a count below
                       }));
  // At this point unsentEvents holds the last acknowledged id, or -1 if there was none. Events
  // with a higher id are still waiting: with 40 acknowledged and ids 38 to 45 stored, the count is
  // 5.
  if (r.unsentEvents >= 0) {
    const int64_t through = r.unsentEvents;
    r.unsentEvents = 0;
    auto stmt = db.Prepare("SELECT count(*) FROM events WHERE id > ?1");
    if (!stmt) return stmt.error();
    stmt->Bind(1, through);
    auto row = stmt->Step();
    if (!row) return row.error();
    if (*row) r.unsentEvents = stmt->ColumnInt(0);
  }
  return r;
}

// The ordered JSON type keeps keys in the order they are assigned here. Each map is first set to
// an empty object, so it appears as {} even without entries, and values that are not known are
// written as null, not left out.
std::string ReportJsonText(const AnalyticsReport& r) {
  nlohmann::ordered_json j;
  j["events"] = r.events;
  j["sessions"] = r.sessions;
  j["first_event"] = r.firstTime.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(r.firstTime);
  j["last_event"] = r.lastTime.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(r.lastTime);
  j["events_by_name"] = nlohmann::ordered_json::object();
  for (const auto& [name, n] : r.eventsByName) j["events_by_name"][name] = n;
  j["events_by_day"] = nlohmann::ordered_json::object();
  for (const auto& [day, names] : r.eventsByDay)
    for (const auto& [name, n] : names) j["events_by_day"][day][name] = n;
  j["runs_per_song"] = nlohmann::ordered_json::object();
  for (const auto& [song, n] : r.runsPerSong) j["runs_per_song"][song] = n;
  j["clear_scores"] = nlohmann::ordered_json::object();
  for (const auto& [song, scores] : r.clearScores) j["clear_scores"][song] = scores;
  j["clears_per_tab_and_mode"] = nlohmann::ordered_json::array();
  for (const ClearCount& c : r.clearsPerTabAndMode)
    j["clears_per_tab_and_mode"].push_back({{"tab", c.tab}, {"mode", c.mode}, {"clears", c.clears}});
  // The rate is a fraction, unlike the percentage in ReportText: 1 revive after 4 game overs gives
  // 0.25 here and 25.0% there. Without a game over it is null.
  j["revive_rate"] = {{"game_overs", r.gameOvers},
                      {"revives", r.revives},
                      {"rate", r.gameOvers > 0 ? nlohmann::ordered_json(static_cast<double>(r.revives) /
                                                                        static_cast<double>(r.gameOvers))
                                               : nlohmann::ordered_json()}};
  j["run_counter"] = r.runCounter ? nlohmann::ordered_json(*r.runCounter) : nlohmann::ordered_json();
  j["user_properties"] = nlohmann::ordered_json::object();
  for (const auto& [name, value] : r.userProperties) j["user_properties"][name] = value;
  j["dropped_events"] = r.droppedEvents;
  j["dropped_unsent_events"] = r.droppedUnsentEvents;
  j["unsent_events"] = r.unsentEvents >= 0 ? nlohmann::ordered_json(r.unsentEvents) : nlohmann::ordered_json();
  // An indent of -1 puts the whole document on one line. The replace handler swaps invalid UTF-8
  // for the replacement character; the default handler would throw on a damaged name or property.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string ReportText(const AnalyticsReport& r) {
  std::string out;
  auto line = [&](const std::string& text) { out += text + "\n"; };
  line("Analytics report: " + std::to_string(r.events) + " events in " + std::to_string(r.sessions) + " sessions" +
       (r.events > 0 ? " (" + r.firstTime + " to " + r.lastTime + ")" : ""));
  line("Run counter (qmr_open_session): " + (r.runCounter ? *r.runCounter : std::string("not set")));
  line("");
  line("Events by name:");
  for (const auto& [name, n] : r.eventsByName) line("  " + name + ": " + std::to_string(n));
  line("");
  line("Events by day:");
  for (const auto& [day, names] : r.eventsByDay) {
    line("  " + day + ":");
    for (const auto& [name, n] : names) line("    " + name + ": " + std::to_string(n));
  }
  line("");
  line("Runs per song:");
  if (r.runsPerSong.empty()) line("  none");
  for (const auto& [song, n] : r.runsPerSong) {
    std::string text = "  " + (song.empty() ? std::string("(no song id)") : song) + ": " + std::to_string(n) + " runs";
    // Clears are counted from the scores BuildReport could read: 900 and 1200 give "2 clears, best
    // score 1200". A song with none shows its runs alone.
    if (auto it = r.clearScores.find(song); it != r.clearScores.end()) {
      int64_t best = 0;
      for (int64_t s : it->second) best = std::max(best, s);
      text += ", " + std::to_string(it->second.size()) + " clears, best score " + std::to_string(best);
    }
    line(text);
  }
  line("");
  line("Clears per tab and mode:");
  if (r.clearsPerTabAndMode.empty()) line("  none");
  for (const ClearCount& c : r.clearsPerTabAndMode)
    line("  " + (c.tab.empty() ? std::string("-") : c.tab) + " / " + (c.mode.empty() ? std::string("-") : c.mode) + ": " +
         std::to_string(c.clears));
  line("");
  line("Revive rate: " + std::to_string(r.revives) + " revives after " + std::to_string(r.gameOvers) + " game overs (" +
       Percent(r.revives, r.gameOvers) + ")");
  line("");
  line("User properties:");
  if (r.userProperties.empty()) line("  none");
  for (const auto& [name, value] : r.userProperties) line("  " + name + " = " + value);
  line("");
  line("Dropped to keep the store in its bound: " + std::to_string(r.droppedEvents) + " events (" +
       std::to_string(r.droppedUnsentEvents) + " not yet sent to a collector)");
  // Zero is printed, as it means the collector has caught up; -1 means no acknowledgement was ever
  // stored, and the line is left out.
  if (r.unsentEvents >= 0) line("Waiting for the collector: " + std::to_string(r.unsentEvents) + " events");
  return out;
}

// Rows are handed on as they are read, so memory use doesn't grow with the number of events. An
// error partway through comes after earlier lines have already gone to the callback, so a failed
// export may have written part of its output.
Status ExportEvents(SqliteDb& db, int64_t sinceMs, const std::function<void(const std::string& line)>& out) {
  auto stmt = db.Prepare("SELECT time_ms, session, backend, name, params FROM events WHERE time_ms >= ?1 ORDER BY id");
  if (!stmt) return stmt.error();
  stmt->Bind(1, sinceMs);
  for (;;) {
    auto more = stmt->Step();
    if (!more) return more.error();
    if (!*more) return {};
    out(EventLineJson(stmt->ColumnInt(0), stmt->ColumnText(1), stmt->ColumnText(2), stmt->ColumnText(3),
                      stmt->ColumnText(4)));
  }
}

}  // namespace glyph

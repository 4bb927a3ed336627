// The report and the export read a store as a studio would: counts by name and day, runs per
// song, clears per tab and mode with their scores, the revive rate, the run counter; the export
// prints one JSON line per event from a given time on. Times parse in both accepted forms.
#include "game/analytics/analytics_report.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/analytics/event_store.h"
#include "game/analytics/sqlite_db.h"
#include "tests/support/temp_dir.h"

namespace glyph {
namespace {

// Writes a small store with known events, opens it again for reading, and checks the figures, the
// exported lines and the error messages that come out. The two day constants tie the cases
// together: they stamp the fixture's rows, decide their session, set the export's starting point
// and serve as expected results for the time parser. Two events fall on the first day and five on
// the second, so a change to the fixture shifts the counts in both the report and the export
// cases.
constexpr int64_t kDay1 = 1798072588000;             // 2026-12-24T00:36:28Z
// Adds 86,400,000 ms, which keeps the time of day and gives 2026-12-25T00:36:28Z.
constexpr int64_t kDay2 = kDay1 + 24ll * 3600 * 1000;  // the next day

StoredEvent Song(const char* name, int64_t time, const char* song, const char* tab, const char* mode,
                 const char* score = nullptr) {
  StoredEvent e;
  e.timeMs = time;
  // The session follows from the time: "a" for the first day, "b" for any other, which gives the
  // report its two sessions.
  e.session = time == kDay1 ? "a" : "b";
  e.backend = kAnalyticsBackend;
  e.name = name;
  e.params = {{"song_id", std::string(song)}, {"level", std::string(tab)}, {"type_song", std::string(mode)}};
  // Without a score the parameter is absent, not empty. Scores are stored as text, and the report
  // returns them as integers.
  if (score) e.params.push_back({"score", std::string(score)});
  return e;
}

// Two days of play: Level01 cleared twice (PANEL, PATTERN), Accord lost once and revived.
void WriteFixture(const std::filesystem::path& path) {
  EventStoreOptions options;
  options.path = path;
  options.durable = false;
  auto store = EventStore::Open(options);
  // A failed ASSERT leaves only this helper, not the test that called it; the test then goes on to
  // its own check of the opened store.
  ASSERT_TRUE(store.ok());
  (*store)->Append(Song("song_start", kDay1, "Level01", "EASY", "PANEL"));
  (*store)->Append(Song("song_result", kDay1, "Level01", "EASY", "PANEL", "120"));
  (*store)->Append(Song("song_start", kDay2, "Level01", "EASY", "PATTERN"));
  (*store)->Append(Song("song_result", kDay2, "Level01", "EASY", "PATTERN", "95"));
  (*store)->Append(Song("song_start", kDay2, "Accord_Quennaro", "HARD", "PANEL"));
  (*store)->Append(Song("song_fail", kDay2, "Accord_Quennaro", "HARD", "PANEL", "3"));
  (*store)->Append(Song("song_revive", kDay2, "Accord_Quennaro", "HARD", "PANEL"));
  (*store)->SetUserProperty("qmr_open_session", "2", kAnalyticsBackend, "b");
}

TEST(AnalyticsReport, CountsWhatAStudioAsksFor) {
  test::TempDir dir;
  WriteFixture(dir / "analytics.sqlite");
  auto db = OpenStoreForReading(dir / "analytics.sqlite");
  ASSERT_TRUE(db.ok()) << db.message();
  auto report = BuildReport(**db);
  ASSERT_TRUE(report.ok()) << report.message();
  // Only events count here: the user property written last in the fixture is not an eighth.
  EXPECT_EQ(report->events, 7);
  EXPECT_EQ(report->sessions, 2);
  EXPECT_EQ(report->eventsByName.at("song_start"), 3);
  EXPECT_EQ(report->eventsByDay.at("2026-12-24").at("song_start"), 1);
  EXPECT_EQ(report->eventsByDay.at("2026-12-25").at("song_start"), 2);
  // Runs are counted from the starts: two "song_start" rows for Level01, one for the other song.
  EXPECT_EQ(report->runsPerSong.at("Level01"), 2);
  EXPECT_EQ(report->runsPerSong.at("Accord_Quennaro"), 1);
  EXPECT_EQ(report->clearScores.at("Level01"), (std::vector<int64_t>{120, 95}));
  // Both clears are on the EASY tab but in different modes, so they form two groups; the HARD tab
  // was never cleared and has no entry.
  ASSERT_EQ(report->clearsPerTabAndMode.size(), 2u);
  EXPECT_EQ(report->clearsPerTabAndMode[0].mode, "PANEL");
  EXPECT_EQ(report->clearsPerTabAndMode[1].mode, "PATTERN");
  EXPECT_EQ(report->gameOvers, 1);
  EXPECT_EQ(report->revives, 1);
  EXPECT_EQ(report->runCounter, "2");

  auto json = nlohmann::json::parse(ReportJsonText(*report));
  EXPECT_EQ(json["events_by_name"]["song_result"], 2);
  EXPECT_EQ(json["user_properties"]["qmr_open_session"], "2");
  // One revive for one game over gives 1 / 1 = 1.0.
  EXPECT_EQ(json["revive_rate"]["rate"], 1.0);
  const std::string text = ReportText(*report);
  // The best score is the higher of 120 and 95, not the latest.
  EXPECT_NE(text.find("Level01: 2 runs, 2 clears, best score 120"), std::string::npos) << text;
  EXPECT_NE(text.find("Run counter (qmr_open_session): 2"), std::string::npos) << text;
}

TEST(AnalyticsReport, ExportsOneLinePerEventSinceATime) {
  test::TempDir dir;
  WriteFixture(dir / "analytics.sqlite");
  auto db = OpenStoreForReading(dir / "analytics.sqlite");
  ASSERT_TRUE(db.ok());
  std::vector<std::string> lines;
  // The starting time is inclusive: the five second-day events carry exactly kDay2 and are all
  // exported, while the two earlier ones are left out.
  ASSERT_TRUE(ExportEvents(**db, kDay2, [&](const std::string& l) { lines.push_back(l); }).ok());
  ASSERT_EQ(lines.size(), 5u);
  // All five share one timestamp, so this line being the PATTERN start shows that equal times keep
  // the order in which they were written.
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["time"], "2026-12-25T00:36:28.000Z");
  EXPECT_EQ(first["session"], "b");
  EXPECT_EQ(first["backend"], "analytics");
  EXPECT_EQ(first["name"], "song_start");
  EXPECT_EQ(first["params"]["type_song"], "PATTERN");
  // Exactly the five keys checked above, so a new field in the export must be added here too.
  EXPECT_EQ(first.size(), 5u);
}

TEST(AnalyticsReport, StoresThatCannotBeReadSayWhy) {
  test::TempDir dir;
  std::filesystem::create_directories(dir / "folder.sqlite");
  { std::ofstream(dir / "other.sqlite") << "not a database at all, just some text to fill a page........"; }
  {
    // A valid database with an unrelated table, to tell a wrong schema apart from a file that is
    // not a database. The block closes it before it is opened for reading.
    auto db = SqliteDb::Open(dir / "empty.sqlite", SqliteDb::Mode::ReadWriteCreate);
    ASSERT_TRUE(db.ok());
    ASSERT_TRUE((*db)->Exec("CREATE TABLE t(x)").ok());
  }
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"missing.sqlite", "no analytics store at"},
      {"folder.sqlite", "is not a file"},
      {"other.sqlite", "cannot be read"},
      {"empty.sqlite", "is not an analytics store"},
  };
  for (const auto& c : cases) {
    auto db = OpenStoreForReading(dir / c.file);
    ASSERT_FALSE(db.ok()) << c.file;
    EXPECT_NE(db.message().find(c.says), std::string::npos) << c.file << ": " << db.message();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.sqlite"));  // reading never creates
}

TEST(AnalyticsReport, ALockedStoreIsReportedAsLocked) {
  test::TempDir dir;
  WriteFixture(dir / "analytics.sqlite");
  // This connection must stay open until the read has been tried, as closing it would release the
  // lock. The journal mode is switched because under SQLite's write-ahead log an exclusive
  // transaction alone still lets readers in.
  auto writer = SqliteDb::Open(dir / "analytics.sqlite", SqliteDb::Mode::ReadWriteCreate);
  ASSERT_TRUE(writer.ok());
  // Another program holds the file exclusively (its own locking mode, a write in progress).
  ASSERT_TRUE((*writer)->Exec("PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE").ok());
  auto db = OpenStoreForReading(dir / "analytics.sqlite");
  ASSERT_FALSE(db.ok());
  EXPECT_NE(db.message().find("is locked by another program"), std::string::npos) << db.message();
}

TEST(AnalyticsTime, ReadsIsoUtcAndUnixSeconds) {
  // A bare date means midnight UTC, which is 36 * 60 + 28 = 2188 seconds before kDay1. Fractions
  // count down to the millisecond in both forms: ".250" adds 250 ms and ".5" adds 500.
  const struct {
    const char* text;
    int64_t ms;
  } good[] = {
      {"2026-12-24T00:36:28Z", kDay1},
      {"2026-12-24T00:36:28.250Z", kDay1 + 250},
      {"2026-12-24T00:36:28+00:00", kDay1},
      {"2026-12-24 00:36:28", kDay1},
      {"2026-12-24", kDay1 - (36 * 60 + 28) * 1000},
      {"1798072588", kDay1},
      {"1798072588.5", kDay1 + 500},
  };
  for (const auto& c : good) {
    auto ms = ParseTimeArgument(c.text);
    ASSERT_TRUE(ms.ok()) << c.text << ": " << ms.message();
    EXPECT_EQ(*ms, c.ms) << c.text;
  }
  // Days are checked against their month, so 30 February fails, and an offset other than zero is
  // refused, not converted.
  for (const char* bad : {"", "yesterday", "2026-13-01", "2026-02-30", "2026-12-24T25:00:00Z", "2026-12-24T00:36:28+02:00",
                          "12.3.4"}) {
    EXPECT_FALSE(ParseTimeArgument(bad).ok()) << bad;
  }
  // Milliseconds are padded to three digits, so 7 prints as ".007".
  EXPECT_EQ(IsoTimeUtc(kDay1 + 7), "2026-12-24T00:36:28.007Z");
}

}  // namespace
}  // namespace glyph

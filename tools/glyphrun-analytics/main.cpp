// glyphrun-analytics: reads the game's analytics store (analytics.sqlite in the data folder) and
// prints a report or exports the events for a warehouse. It only reads: the store is opened
// read-only and the game may keep writing while it runs.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "game/analytics/analytics_report.h"
#include "game/analytics/sqlite_db.h"
#include "game/analytics/stored_event.h"
#include "engine/version.h"

namespace {

constexpr const char* kHelp =
    "usage: glyphrun-analytics COMMAND [--data-dir DIR] [OPTIONS]\n"
    "Reads the analytics store the game writes (analytics.sqlite in the data folder) without changing it.\n\n"
    "Commands:\n"
    "  report [--json]        events by name and day, runs per song, clears per tab and mode, the revive\n"
    "                         rate, the run counter (qmr_open_session) and the user properties; --json\n"
    "                         prints one JSON object (\"events_by_name\", \"user_properties\", ...)\n"
    "  export [--since TIME]  every event as one JSON line, oldest first:\n"
    "                         {\"time\",\"session\",\"backend\",\"name\",\"params\":{...}}; TIME is ISO 8601 UTC\n"
    "                         (2026-12-24T08:30:00Z) or Unix seconds\n\n"
    "Options: --data-dir DIR (the game's data folder; else GLYPHRUN_DATA_DIR, $XDG_DATA_HOME/glyphrun,\n"
    "~/.local/share/glyphrun), --help, --version\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "glyphrun-analytics: %s\n", message.c_str());
  return 1;
}

// Exit code 2 marks a wrong command line, so a script can tell it from the 1 that Fail returns.
int Usage(const std::string& message) {
  std::fprintf(stderr, "glyphrun-analytics: %s\n%s", message.c_str(), kHelp);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // This comes before the copy into args, which sees argc and argv as Configure leaves them; the
  // option loop below has no branch for --data-dir.
  if (glyph::Status folders = glyph::Folders::Configure(argc, argv); !folders) return Usage(folders.message());
  std::vector<std::string> args(argv + 1, argv + argc);
  // Help and version win wherever they stand: "report --bogus --help" prints the help and returns
  // 0, because this scan ends before any other argument is judged.
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--version") return glyph::PrintVersion("glyphrun-analytics");
  }
  if (args.empty()) return Usage("a command is needed");
  const std::string command = args.front();
  args.erase(args.begin());

  bool json = false;
  // The lowest int64_t, so an export without --since leaves no event out.
  int64_t since = INT64_MIN;
  // Each option belongs to one command: "report --since 0" stops at --since as unexpected. An
  // unknown command followed by an option is also reported here, by that option; standing alone it
  // reaches the check after the loop.
  for (size_t i = 0; i < args.size(); ++i) {
    if (command == "report" && args[i] == "--json") {
      json = true;
    } else if (command == "export" && args[i] == "--since") {
      if (i + 1 >= args.size()) return Usage("--since needs a time");
      // The increment consumes the time, so the loop doesn't take it for an option. A repeated
      // --since replaces the earlier one.
      auto when = glyph::ParseTimeArgument(args[++i]);
      if (!when) return Usage("--since: " + when.message());
      since = *when;
    } else {
      return Usage("unexpected argument '" + args[i] + "' for " + command);
    }
  }
  if (command != "report" && command != "export") return Usage("unknown command '" + command + "'");

  // Opened only once the whole command line is accepted, so a usage mistake returns 2 even where
  // there is no store.
  auto db = glyph::OpenStoreForReading(glyph::Folders::PersistentDataPath() / "analytics.sqlite");
  if (!db) return Fail(db.message());
  if (command == "report") {
    auto report = glyph::BuildReport(**db);
    if (!report) return Fail("the report could not be read: " + report.message());
    if (json) std::printf("%s\n", glyph::ReportJsonText(*report).c_str());
    else std::fputs(glyph::ReportText(*report).c_str(), stdout);
    return 0;
  }
  // Events are written as they are read, so an export that fails midway has already put its
  // earlier lines on stdout; only the exit code and stderr tell that it is incomplete. Writing by
  // length keeps a line whole even if it holds a zero byte.
  glyph::Status exported = glyph::ExportEvents(**db, since, [](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
  });
  if (!exported) return Fail("the export stopped: " + exported.message());
  // stdout may still hold buffered lines, so a full disk can show up as late as this flush, whose
  // result decides the exit code.
  return std::fflush(stdout) == 0 ? 0 : Fail("the export could not be written");
}

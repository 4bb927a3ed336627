// analytics_event_writer: logs events through the game's analytics suite as fast as a busy game
// would, until it is killed; with "log_commits" in the data folder's settings each committed batch
// is named on stderr. The crash test kills it at random moments and checks the store.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/folders.h"
#include "game/analytics/analytics_suite.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: analytics_event_writer DATA_DIR\n");
    return 2;
  }
  glyph::Folders::Configure("", argv[1]);
  std::string error;
  if (!glyph::AnalyticsStorage::Acquire(&error)) {
    std::fprintf(stderr, "analytics_event_writer: %s\n", error.c_str());
    return 1;
  }
  glyph::AnalyticsSuite::SetAnalyticsCollectionEnabled(true);
  for (int64_t n = 0;; ++n) {
    glyph::AnalyticsSuite::LogEvent("tick", {glyph::MakeParameter("n", n), glyph::MakeParameter("song_id", std::string("Level01"))});
    if (n % 16 == 0) glyph::AnalyticsSuite::SetUserProperty("last_tick", std::to_string(n));
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

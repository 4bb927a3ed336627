// glyphrun: the game. With no command (or `play`) it opens the window; `simulate` plays a song
// headless with a bot and prints the result; `screenshot` paints a moment of such a run.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data_folder_lock.h"
#include "engine/files.h"
#include "engine/folders.h"
#include "engine/log.h"
#include "engine/version.h"
#include "game/analytics/analytics_suite.h"
#include "engine/background_queue.h"
#include "tools/glyphrun/commands.h"

namespace glyph::cli {
namespace {

constexpr const char* kHelp =
    "usage: glyphrun [COMMAND] [OPTIONS]   (glyphrun COMMAND --help for one command)\n"
    "Glyph Runner: a song plays, your figure runs down the road, and you draw each gate's shape on\n"
    "the dots before you reach it. With no command the game opens in a window.\n\n"
    "Commands:\n"
    "  play        open the window, pick a song from the list and play (the default)\n"
    "  simulate    play a whole song headless with a bot; print the result as one JSON line\n"
    "  replay      play a recorded run again headless; print its line as simulate does\n"
    "  screenshot  paint the frame a player would see at a moment of a bot's run (PNG)\n"
    "  services    build the service container headless; print what it injected and started\n"
    "  songs       list the songs of the selection screen (yours from the data folder's songs/ too)\n"
    "  paths       print the content and data folders in use as one JSON line\n"
    "  icon        paint the game's logo into a square PNG\n\n"
    "Options for every command: --content-dir DIR (songs, levels, fonts), --data-dir DIR (save,\n"
    "preferences and the rendered songs' cache); glyphrun --version prints the version\n\n"
    "In the window: click or press Space to start and to press, draw on the dots with the mouse or hold\n"
    "the dots' keys together and let go (1-9 on the top row as the dots are labelled; the number pad\n"
    "by position, 7-8-9 the top row), Escape or P to pause, H for the chart of the shapes (on the song\n"
    "list and while paused). F11 or Alt+Enter switches fullscreen.\n"
    "Developer keys on the song list: F10 opens the ad sample (rewarded video, interstitial and banner\n"
    "from buttons), F12 the analytics sample; Escape goes back to the songs.\n";

}  // namespace

// Returns the exit code so that a command can report and leave in one statement, "return
// Fail(...)". Usage works the same way with 2.
int Fail(const char* command, const std::string& message) {
  std::fprintf(stderr, "glyphrun %s: %s\n", command, message.c_str());
  return 1;
}

// Relies on main having configured the folders, since the path to lock comes from them.
Status LockDataFolder() { return DataFolderLock::Acquire(Folders::PersistentDataPath()); }

// The usage text brings its own final line break, so the format adds none after it.
int Usage(const char* command, const std::string& message, const char* usage) {
  std::fprintf(stderr, "glyphrun %s: %s\n%s", command, message.c_str(), usage);
  return 2;
}

}  // namespace glyph::cli

int main(int argc, char** argv) {
  using namespace glyph::cli;
  glyph::IgnoreFileSizeSignal();
  if (glyph::Status folders = glyph::Folders::Configure(argc, argv); !folders) {
    std::fprintf(stderr, "glyphrun: %s\n", folders.message().c_str());
    return 2;
  }
  glyph::Log::SetMinimumLevel(glyph::LogLevel::Warning);  // stdout carries results; the log goes to stderr
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string name = "play";
  if (!args.empty() && args.front().rfind("--", 0) != 0 && args.front() != "-h") {
    name = args.front();
    args.erase(args.begin());
  } else if (!args.empty() && (args.front() == "--help" || args.front() == "-h")) {
    std::fputs(kHelp, stdout);
    return 0;
  } else if (!args.empty() && args.front() == "--version") {
    return glyph::PrintVersion("glyphrun");
  }
  struct Entry {
    const char* name;
    int (*run)(const std::vector<std::string>&);
    const char* usage;
  };
  const Entry commands[] = {{"play", RunPlay, kPlayUsage},
                            {"simulate", RunSimulate, kSimulateUsage},
                            {"replay", RunReplay, kReplayUsage},
                            {"screenshot", RunScreenshot, kScreenshotUsage},
                            {"services", RunServices, kServicesUsage},
                            {"songs", RunSongs, kSongsUsage},
                            {"paths", RunPaths, kPathsUsage},
                            {"icon", RunIcon, kIconUsage}};
  if (name == "help") {
    std::fputs(kHelp, stdout);
    return 0;
  }
  for (const Entry& c : commands) {
    if (name != c.name) continue;
    for (const std::string& a : args) {
      if (a == "--help" || a == "-h") {
        std::fputs(c.usage, stdout);
        return 0;
      }
    }
    const int code = c.run(args);
    // While what its jobs touch still lives; a render under way stops at its next block and
    // writes nothing, so quitting never waits for a song's music nor leaves half a cache file.
    glyph::BackgroundQueue::Get().Shutdown();
    // The collector and the remote configuration get a second at most; the data folder's lock goes
    // with the process right after.
    glyph::AnalyticsStorage::CloseAtExit();
    return code;
  }
  std::fprintf(stderr, "glyphrun: unknown command '%s'\n%s", name.c_str(), kHelp);
  return 2;
}

// command_replay.cpp: `glyphrun replay FILE`: a recorded run played again headless, its line
// printed as simulate prints a bot's.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "engine/log.h"
#include "engine/version.h"
#include "game/app/replay_run.h"
#include "tools/glyphrun/commands.h"

namespace glyph::cli {

// Plays a recorded run again and prints its report, with the recording's details and the failures
// on stderr so that stdout carries the JSON line alone. The file is read before the data folder is
// locked, and the lock is held before PlayReplay runs under a save name of its own, which is
// deleted afterwards. A run whose ad answers differ from the recording still gets its line
// printed, then exits 1.
const char* const kReplayUsage =
    "usage: glyphrun replay FILE [--data-dir DIR]\n"
    "Plays the run recorded in FILE (glyphrun simulate --record FILE writes one; the game keeps its\n"
    "players' runs in the data folder's replays/) headless, with the song, mode, seed, assist, audio\n"
    "offset, ad answers and every input event of the recording, and prints the run's line as\n"
    "glyphrun simulate does. Which game version recorded it goes to stderr. A replay recorded on\n"
    "another level of the song, of another replay format, or damaged, is refused (exit 1); so is a\n"
    "run whose ad answers came otherwise than recorded (its line is printed all the same).\n"
    "The replayed run saves nothing of your progress.\n";

int RunReplay(const std::vector<std::string>& args) {
  Log::SetMinimumLevel(LogLevel::Error);
  std::string file;
  for (const std::string& a : args) {
    // The test matches the prefix alone: whatever starts with two dashes is refused with exit code
    // 2, while "-x" would be taken as the file name.
    if (a.rfind("--", 0) == 0) return Usage("replay", "unexpected argument '" + a + "'", kReplayUsage);
    if (!file.empty()) return Usage("replay", "one replay FILE at a time", kReplayUsage);
    file = a;
  }
  if (file.empty()) return Usage("replay", "a replay FILE is needed", kReplayUsage);
  auto replay = ReadReplayFile(file);
  if (!replay) return Fail("replay", replay.message());
  std::fprintf(stderr, "glyphrun replay: %s %s recorded by glyphrun %s (this is %s)\n", replay->song.c_str(),
               std::string(ToString(replay->mode)).c_str(), replay->gameVersion.c_str(), ProjectVersion());
  if (Status locked = LockDataFolder(); !locked) return Fail("replay", locked.message());
  SimulateOptions base;
  base.saveName = "replay.save";  // a replay is no progress of the player's
  auto run = PlayReplay(*replay, base);
  std::error_code ec;
  // Done before run is checked, so that a failed replay has its save removed too. The error_code
  // overload does not throw, and a save that was never written is no failure.
  std::filesystem::remove(Folders::PersistentDataPath() / base.saveName, ec);
  if (!run) return Fail("replay", run.message());
  std::printf("%s\n", ReportJson(run->report).c_str());
  if (run->adsDifferAt)
    return Fail("replay", "the ad services answered otherwise than in the recording from frame " +
                              std::to_string(*run->adsDifferAt) + ": the run is not the one recorded");
  return 0;
}

}  // namespace glyph::cli

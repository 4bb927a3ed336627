// command_simulate.cpp: `glyphrun simulate` and `glyphrun screenshot`: a bot's run of one song on
// the headless back end, reported as one JSON line or painted at one moment.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/folders.h"
#include "engine/log.h"
#include "engine/world.h"
#include "game/app/simulator.h"
#include "game/replay/replay.h"
#include "tools/glyphrun/commands.h"
#include "tools/glyphrun/run_args.h"

namespace glyph::cli {
namespace {
// Drives RunSimulation for two commands: one runs to the end and prints the report as JSON, the
// other steps up to a chosen moment and saves a picture. Both let ReadRunOptions take the options
// they share, work through the arguments it leaves in rest, take the data folder's lock and then
// hand the finished SimulateOptions to Create. The screenshot run plays under a save name of its
// own and deletes that file once the picture has been tried. Wrong arguments give exit code 2, a
// failed run 1.
constexpr double kLongestMoment = 3600;  // seconds into a run a screenshot may ask for
}  // namespace

// Usage prints this as the argument of a "%s" and main through fputs, so the percent signs in it
// stay literal; used as a format string itself, "100 % of" would be read as a conversion.
const char* const kSimulateUsage =
    "usage: glyphrun simulate --song KEY [--mode PANEL|PATTERN] [--bot perfect|miss-all|random]\n"
    "                         [--seed N] [--revive never|always] [--ads fill|nofill|fail]\n"
    "                         [--assist] [--max-seconds N] [--prepare-music] [--record FILE]\n"
    "                         [--practice [--speed PERCENT] [--from SECONDS] [--to SECONDS]\n"
    "                                     [--loop PASSES]]\n"
    "                         [--data-dir DIR]\n"
    "       glyphrun simulate --from-start [--song KEY] [...]\n"
    "Plays the song's game scene headless, as fast as it goes, with a bot drawing through the pointer,\n"
    "and prints one JSON line: song, mode, outcome (cleared or game_over), rank, lives, score,\n"
    "best_combo, coins, revives, obstacles_passed, obstacles_hit, song_seconds, wall_seconds and\n"
    "ads (rewarded_shown, rewarded_rewarded, interstitials_shown).\n"
    "  --song KEY      a song's key as `glyphrun songs` lists it (Level01, Vidodi_Quennaro, ...;\n"
    "                  a player's song is midi:NAME, midi:NAME/EASY or midi:NAME/HARD), or FILE.mid\n"
    "  --mode          the obstacles: PANEL (glyphs, the default) or PATTERN (dots)\n"
    "  --bot           perfect draws every gate's shape; miss-all draws nothing; random draws\n"
    "                  random dots (with --seed N)\n"
    "  --revive        never (the default) lets the run end at game over; always takes every\n"
    "                  revive offered, through the revive control and its rewarded video\n"
    "  --ads           what every ad request meets: fill (the default: a video plays and earns\n"
    "                  the revive), nofill (no video comes) or fail (the video fails to show)\n"
    "  --from-start    run the whole app from the splash, as a first or later start decides (by the\n"
    "                  data folder's preferences): a first start plays the tutorial, then the first\n"
    "                  song (--song is ignored); a later one picks KEY (default the first song) on\n"
    "                  the selection scene. The line then ends with \"scenes\", the scenes entered.\n"
    "                  A locked KEY is bought when the save holds its price, a video-locked one is\n"
    "                  unlocked by a video (in test mode); else the line says \"outcome\":\"locked\"\n"
    "                  and the exit status is 1; so does --mode PATTERN on a song whose PATTERN\n"
    "                  mode is still locked\n"
    "  --unlock-all    debug: the selection screen unlocks every song and its pattern mode (saved)\n"
    "  --assist        the assist is on for this run (your own choice in the settings is left as\n"
    "                  it is): in PANEL mode the next gate's pattern shows on the dots; an assisted\n"
    "                  run never unlocks pattern mode, and its line says \"assist\":true\n"
    "  --max-seconds N simulated seconds before giving up (default 1800; frames spent waiting for\n"
    "                  a song's render do not count): the line then says \"outcome\":\"timeout\" and\n"
    "                  the exit status is 1\n"
    "  --prepare-music render every song's music into the cache in the background meanwhile, as\n"
    "                  the window's game does after start-up (off by default: a run's timing then\n"
    "                  depends on nothing else)\n"
    "  --practice      a practice run: no lives lost (misses are counted), nothing graded or saved;\n"
    "                  the line ends with \"practice\": {\"from\": SECONDS, \"speed\": PERCENT,\n"
    "                  \"passes\": N} (N: the clean passes, played with no miss); a stretch's line\n"
    "                  adds \"to\" and \"each_pass\": [{\"gates\": MET, \"missed\": M}, ...]\n"
    "  --speed PERCENT practice at 50, 75, 90 or 100 % of the song's tempo (the road, the obstacles\n"
    "                  and the music, rendered from the song's notes at that tempo: same pitch)\n"
    "  --from SECONDS  where the practice starts, in seconds of the song at its own tempo (default 0);\n"
    "                  the figure and the music start 2 s before it, its gates from it on\n"
    "  --to SECONDS    where the practised stretch ends (default: the song's end)\n"
    "  --loop PASSES   play the stretch again each time its end is reached, PASSES times (the\n"
    "                  stretch: from --from to --to, or to the end of the section --from lies in)\n"
    "  --record FILE   write the run as a replay to FILE (glyphrun replay FILE plays it again)\n"
    "The run's result is saved like a player's (the save in the data folder: use --data-dir DIR to\n"
    "keep your own progress apart). The first run of a song renders its music (a few seconds) into\n"
    "the data folder's cache. It exits 1 when the progress could not be saved (the JSON line is\n"
    "printed all the same), and when another game or run holds the data folder.\n";

// The three switches without brackets are the ones RunScreenshot insists on; the bracketed ones
// have no branch there and are left to ReadRunOptions, so a switch added to this command alone
// needs a branch in its loop.
const char* const kScreenshotUsage =
    "usage: glyphrun screenshot --song KEY --at SECONDS --out FILE.png [--bot perfect|miss-all|random]\n"
    "                           [--mode PANEL|PATTERN] [--seed N] [--revive never|always]\n"
    "                           [--ads fill|nofill|fail] [--assist]\n"
    "Plays the song headless with the bot (perfect by default) and paints the frame a player would\n"
    "see SECONDS into the run (counted from the first tap; 0: the scene before it), 1280x720.\n"
    "It keeps its save apart from the player's.\n";

// The report is printed before its outcome is judged, so a caller finds the JSON line on stdout
// even when an unsaved, locked or timed-out run makes the exit code 1. A run that ends in
// game_over counts as done and returns 0.
int RunSimulate(const std::vector<std::string>& args) {
  Log::SetMinimumLevel(LogLevel::Error);  // a loaded save's routine warnings are no news here
  SimulateOptions options;
  // Holds what ReadRunOptions did not take; the loop below must know each of these or the command
  // ends with exit code 2.
  std::vector<std::string> rest;
  if (Status read = ReadRunOptions(args, options, rest); !read) return Usage("simulate", read.message(), kSimulateUsage);
  std::string recordFile;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == "--record") {
      auto v = ValueAfter(rest, i);
      if (!v) return Usage("simulate", v.message(), kSimulateUsage);
      recordFile = *v;
      // Set here because the run has to know before Create that it is to be recorded; Recorded()
      // is asked for only when this is true.
      options.record = true;
    } else if (rest[i] == "--practice") {
      // Settings already there are kept: in "--speed 75 --practice" a fresh PracticeSettings would
      // throw the 75 away.
      if (!options.practice) options.practice = PracticeSettings{};
    } else if (rest[i] == "--speed" || rest[i] == "--from" || rest[i] == "--to" || rest[i] == "--loop") {
      // The name is copied first because NumberAfter is handed i and can move it on to the value;
      // the branches below compare the copy.
      const std::string flag = rest[i];
      auto v = NumberAfter(rest, i);
      if (!v) return Usage("simulate", v.message(), kSimulateUsage);
      // Each of these four switches turns practice on by itself, so "--speed 75" works without
      // --practice and in either order with it.
      if (!options.practice) options.practice = PracticeSettings{};
      if (flag == "--speed") {
        // The cast drops the fraction, so the second test is needed: 75.5 becomes 75, which is a
        // practice speed, but 75.5 != 75 refuses it.
        if (!IsPracticeSpeed(static_cast<int>(*v)) || *v != static_cast<int>(*v))
          return Usage("simulate", "--speed: 50, 75, 90 or 100 (percent)", kSimulateUsage);
        options.practice->speed = static_cast<int>(*v);
      } else if (flag == "--loop") {
        // Both ends are allowed, and fractions are not: 1 and 1000 pass, while 2.5 differs from
        // its cast value 2 and is refused.
        if (*v < 1 || *v > 1000 || *v != static_cast<int>(*v))
          return Usage("simulate", "--loop: a number of passes from 1 to 1000", kSimulateUsage);
        options.practice->loop = true;
        options.practice->passes = static_cast<int>(*v);
      } else {
        // Shared by --from and --to, hence flag in the message; 0 is valid and means the song's
        // very start.
        if (*v < 0) return Usage("simulate", flag + ": seconds into the song, 0 or more", kSimulateUsage);
        if (flag == "--from") options.practice->from = *v;
        else options.practice->to = *v;
      }
    } else if (rest[i] == "--from-start") {
      options.fromStart = true;
    } else if (rest[i] == "--prepare-music") {
      options.prepareMusic = true;
    } else if (rest[i] == "--max-seconds") {
      auto v = NumberAfter(rest, i);
      if (!v) return Usage("simulate", v.message(), kSimulateUsage);
      // Zero is refused along with negative numbers, as it would leave the run no time at all.
      if (*v <= 0) return Usage("simulate", "--max-seconds: a number of seconds above 0", kSimulateUsage);
      options.maxSeconds = *v;
    } else {
      return Usage("simulate", "unexpected argument '" + rest[i] + "'", kSimulateUsage);
    }
  }
  bool songGiven = false;
  // Looks through args, not rest, since ReadRunOptions has already taken --song out of the latter.
  // With --from-start the song may be left out.
  for (const std::string& a : args) songGiven = songGiven || a == "--song";
  if (!songGiven && !options.fromStart) return Usage("simulate", "--song KEY is needed", kSimulateUsage);
  if (Status locked = LockDataFolder(); !locked) return Fail("simulate", locked.message());
  // Checked after the loop, when both switches are known whichever came first.
  if (options.record && options.fromStart) return Usage("simulate", "--record records a song's run: not with --from-start", kSimulateUsage);
  auto sim = RunSimulation::Create(options);
  if (!sim) return Fail("simulate", sim.message());
  (*sim)->RunToEnd();
  const SimulationReport run = (*sim)->Report();
  const SimulationReport* report = &run;
  std::printf("%s\n", ReportJson(*report).c_str());
  if (options.record) {
    // Written only after the run has ended and its line is out, so a file that cannot be written
    // costs the replay but not the result.
    if (Status written = WriteReplayFile(recordFile, (*sim)->Recorded()); !written)
      return Fail("simulate", "the replay could not be written to " + recordFile + ": " + written.message());
  }
  // Comes before the outcome tests: a run that is both unsaved and timed out reports the save
  // error.
  if (!report->save_error.empty()) return Fail("simulate", "the run's progress could not be saved: " + report->save_error);
  // Must stay ahead of the plain "locked" test: both cases share that outcome, and the other way
  // round a locked PATTERN mode would be reported as a song that could not be bought.
  if (report->outcome == "locked" && report->pattern_locked) {
    std::fprintf(stderr, "glyphrun simulate: the PATTERN mode of %s is locked: clear the song PERFECT first\n",
                 report->song.c_str());
    return 1;
  }
  if (report->outcome == "locked") {
    std::fprintf(stderr, "glyphrun simulate: %s is locked: not coins enough to buy it and no video to watch\n",
                 report->song.c_str());
    return 1;
  }
  if (report->outcome == "timeout") {
    std::fprintf(stderr, "glyphrun simulate: the run did not end within %g simulated seconds\n", options.maxSeconds);
    return 1;
  }
  return 0;
}

// The picture's status is held back until the temporary save has been removed, so that a failed
// write cleans up as well.
int RunScreenshot(const std::vector<std::string>& args) {
  Log::SetMinimumLevel(LogLevel::Error);
  SimulateOptions options;
  // Has to be set before Create gets the options; the same name is used below to find the file to
  // delete.
  options.saveName = "screenshot.save";
  std::vector<std::string> rest;
  if (Status read = ReadRunOptions(args, options, rest); !read) return Usage("screenshot", read.message(), kScreenshotUsage);
  // A negative value stands for "not given", so a missing --at and "--at -3" end in the same usage
  // message, while 0 stays a valid moment.
  double at = -1;
  std::string out;
  for (size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == "--at") {
      auto v = NumberAfter(rest, i);
      if (!v) return Usage("screenshot", v.message(), kScreenshotUsage);
      at = *v;
    } else if (rest[i] == "--out") {
      auto v = ValueAfter(rest, i);
      if (!v) return Usage("screenshot", v.message(), kScreenshotUsage);
      out = *v;
    } else {
      return Usage("screenshot", "unexpected argument '" + rest[i] + "'", kScreenshotUsage);
    }
  }
  bool songGiven = false;
  for (const std::string& a : args) songGiven = songGiven || a == "--song";
  if (!songGiven || at < 0 || out.empty())
    return Usage("screenshot", "--song KEY, --at SECONDS and --out FILE.png are needed", kScreenshotUsage);
  // 3600 itself is accepted, 3601 is not. Since the run is stepped frame by frame up to the
  // moment, the limit also bounds how long the command can work.
  if (at > kLongestMoment) return Usage("screenshot", "--at: a moment within an hour of the run's start", kScreenshotUsage);
  if (Status locked = LockDataFolder(); !locked) return Fail("screenshot", locked.message());

  auto sim = RunSimulation::Create(options);
  if (!sim) return Fail("screenshot", sim.message());
  RunSimulation& run = **sim;
  // At 0 the scene as it waits for the tap; later moments come in the run's real time, which runs
  // on after the run ends (the result and the game-over panels stay up).
  if (at <= 0) {
    // Stops one frame short of the tap: were kTapFrame 5, frames 1 to 4 would be stepped and the
    // fifth left out.
    for (int frame = 1; frame < RunDriver::kTapFrame; ++frame) run.Step();
  }
  while (at > 0 && run.runSeconds() < at) run.Step();
  Status saved = run.world().SaveScreenshot(out);
  std::error_code ec;
  // A missing file is no error for remove, and ec keeps a failed deletion from throwing; the
  // picture alone decides the exit code.
  std::filesystem::remove(Folders::PersistentDataPath() / options.saveName, ec);
  if (!saved) return Fail("screenshot", saved.message());
  // Prints the time reached, not the one asked for: stepping ends at the first frame whose
  // runSeconds() is no longer below at, which can lie slightly past it.
  std::printf("wrote %s: %s at %.2f s of the run\n", out.c_str(), options.song.c_str(), run.runSeconds());
  return 0;
}

}  // namespace glyph::cli

// command_play.cpp: `glyphrun play`: the game in a window with music and sound; without a display,
// the headless demo (the first song played by the perfect bot) instead.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/folders.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/version.h"
#include "engine/world.h"
#include "game/app/app_setup.h"
#include "game/app/run_dresser.h"
#include "game/app/run_driver.h"
#include "game/app/run_trace.h"
#include "game/app/window_recorder.h"
#include "game/app/window_viewer.h"
#include "game/app/simulator.h"
#include "game/core/player_options.h"
#include "game/core/replay_offer.h"
#include "game/display/notices.h"
#include "game/shell/scene_loader.h"
#include "game/level/song_table.h"
#include "game/player/drawing_controller.h"
#include "game/replay/replay.h"
#include "game/progress/player_data.h"
#include "game/selection/level_button.h"
#include "game/selection/level_selection_manager.h"
#include "game/selection/own_song_names.h"
#include "game/selection/own_songs.h"
#include "game/song/music_preparation.h"
#include "game/selection/selection_scene.h"
#include "game/selection/song_choice.h"
#include "game/selection/song_catalogue.h"
#include "game/shell/scene_names.h"
#include "game/shell/settings_controller.h"
#include "engine/ui.h"
#include "tools/glyphrun/commands.h"
#include "tools/glyphrun/run_args.h"

namespace glyph::cli {

// Reads the play command's options, opens a window and steps the game's world frame by frame until
// something asks it to quit. RunPlay does its work in a fixed order: options, replay file, data
// folder lock, window, app objects, first scene, then the loop. Without a window it turns to the
// headless demo, and without the lock it shows a notice and ends. In the loop, scripted input and
// the bot act before the world's step, while the viewer, recorder, trace and timed options act
// after it.
const char* const kPlayUsage =
    "usage: glyphrun [play] [FILE.mid]\n"
    "Opens the game's window: the splash, then on the first start the tutorial and the first song,\n"
    "on later starts the song list (Up/Down, Left/Right for the mode, Space or click PLAY), with\n"
    "music. Click or press Space to start and to press; draw on the dots with\n"
    "the mouse, or hold the dots' keys together and let go (1-9 on the top row as the dots are\n"
    "labelled; the number pad by position, 7-8-9 the top row); Escape or P pauses. On the pause\n"
    "panel, the final game-over panel and the result, R retries and M goes to the song list. H shows the chart\n"
    "of the shapes on the song list and while paused (H or Escape close it).\n"
    "Developer keys on the song list: F10 the ad sample, F12 the analytics sample (Escape: back).\n"
    "Without a display it says so and plays the first song headless with the perfect bot instead,\n"
    "printing the run's JSON line (the demo keeps its save apart from the player's).\n"
    "A MIDI file given by its path becomes a card of yours on the selection screen (as the files in\n"
    "the data folder's songs/ do), selected when the screen opens.\n\n"
    "For tests and pictures:\n"
    "  --song KEY [--mode M] [--bot B] [--seed N] [--revive R]   go straight into a song (a bot plays it)\n"
    "  --assist                              the assist on for this session (the setting is left as it is)\n"
    "  --replay FILE                         show the run recorded in FILE (the data folder's replays/ keeps\n"
    "                                        your runs), then the song list; Esc stops it. A replay of\n"
    "                                        another level of its song or another format is refused (exit 2)\n"
    "  --trace FILE                          write what the window does as JSON lines, flushed as it goes:\n"
    "                                        {\"t\":SECONDS,\"scene\":NAME} per scene entered,\n"
    "                                        {\"t\":SECONDS,\"button\":NAME} per button pressed,\n"
    "                                        {\"t\":SECONDS,\"panel\":\"correct\"|\"incorrect\"} per tick or\n"
    "                                        cross the dots panel shows, and per run\n"
    "                                        that ends the song, mode, outcome, rank, lives, score,\n"
    "                                        best_combo, coins and revives as simulate says them\n"
    "  --screenshot-after SECONDS FILE.png   save the window SECONDS after the scene opened, then quit\n"
    "  --screenshot-drawing                  ... at the first frame after that with a stroke of 3 dots\n"
    "  --pause-after SECONDS                 press P that long after the scene opened\n"
    "  --chart-after SECONDS                 press H (the shape chart) that long after the scene opened\n"
    "  --scene NAME                          open that scene straight away (LevelSelect, Tutorial, Calibration)\n"
    "  --screenshot-scene NAME               count the timers from the last time that scene opened\n"
    "  --screenshot-loading                  ... and, in the loading scene, wait for its bar to be part-filled\n"
    "  --settings-after SECONDS              open the scene's settings panel that long after it opened\n"
    "  --quit-after SECONDS                  quit that long after the scene opened\n"
    "  --click-after SECONDS NAME            click the button object NAME with the mouse SECONDS after the\n"
    "                                        game started (or once it shows, if later): a scene's button,\n"
    "                                        such as MenuButton on a run's panel or BannerTopButton\n"
    "  --select KEY [--mode PATTERN]         select KEY's card on the selection screen (and its mode)\n"
    "  --unlock-all                          debug: the selection screen unlocks every song and mode\n"
    "  --renderer accelerated|own            who paints the window: SDL's accelerated renderer, or the\n"
    "                                        game's own painter (by default the accelerated one, unless\n"
    "                                        it is a rasteriser on the processor, such as llvmpipe)\n"
    "  --no-prepare-music                    render no song's music in the background (by default\n"
    "                                        every song not yet in the cache is, one at a time, on a\n"
    "                                        worker at the lowest priority; S in the loading scene stops it)\n";

namespace {

// A negative number of seconds means the timer was not asked for, and an empty string means the
// same for a name or file. The loop tests for >= 0, so --quit-after 0 is a real request that ends
// the game at the first counted frame.
struct PlayOptions {
  SimulateOptions run;
  // Set when --song is among the arguments, and cleared again if that song's scene cannot be
  // loaded.
  bool songGiven = false;
  // Without --bot no RunDriver is made, so a song opened with --song is left to the player.
  bool botGiven = false;
  double screenshotAfter = -1;
  std::string screenshotFile;
  bool screenshotDrawing = false;  // wait past SECONDS for a stroke of three dots or more
  std::string select;              // the card selected when the selection screen opens
  double pauseAfter = -1;
  double chartAfter = -1;
  std::string scene;               // opened straight away instead of the splash
  std::string screenshotScene;     // the scene the timers count from
  bool screenshotLoading = false;  // in the loading scene: wait for a part-filled bar
  double settingsAfter = -1;
  double quitAfter = -1;
  bool prepareMusic = true;        // every song's music rendered in the background after start-up
  WindowPainter painter = WindowPainter::Automatic;
  double clickAfter = -1;          // on the game's own clock, from its first frame
  std::string clickButton;         // the button object's name
  std::string trace;               // the JSON-lines trace's file
  std::string replay;              // a replay to show instead of the splash
};

int RunHeadlessDemo(const std::string& reason, const Status& locked) {
  std::printf("glyphrun: no display (%s): running the headless demo instead\n", reason.c_str());
  std::fflush(stdout);
  // The demo saves progress too, so a failed lock ends it here, before Simulate runs.
  if (!locked) return Fail("play", locked.message());
  SimulateOptions demo;
  demo.song = SongTable().front().key;
  demo.bot = BotKind::Perfect;
  demo.saveName = "demo.save";  // a bot's bests never enter the player's progress
  auto report = Simulate(demo);
  if (!report) return Fail("play", report.message());
  std::printf("%s\n", ReportJson(*report).c_str());
  // The run's JSON line is already printed at this point, so a failed save still leaves the report
  // on stdout.
  if (!report->save_error.empty()) return Fail("play", "the demo's progress could not be saved: " + report->save_error);
  return 0;
}

// A second game on the same data folder: it says so in its window for a few seconds (or until the
// window is closed) and ends.
int ShowAlreadyRunning(World& world, const std::string& message, const PlayOptions& o) {
  BuildNoticeScene(world, "The game is already running", message);
  const double until = 6;
  // The limit is compared with the clock itself and not with a start time, because this is the
  // first loop to step this world.
  while (!Application::quitRequested() && !Input::quitRequested() && world.clock().unscaledTime < until) {
    world.Step();
    if (world.backend().clock().throttled()) world.backend().Throttle(Application::targetFrameRate());
    // A screenshot can be taken of the notice too, timed on the same clock. The drawing and
    // loading conditions play no part here.
    if (o.screenshotAfter >= 0 && world.clock().unscaledTime >= o.screenshotAfter) {
      if (Status shot = world.SaveScreenshot(o.screenshotFile); !shot) return Fail("play", shot.message());
      break;
    }
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)) break;
  }
  // The status is 1 however the notice ends, so a calling script can tell that no game was played.
  return 1;
}

// Selects a card on the selection screen once it is up (and turns its carousel to `mode`).
bool SelectCard(World& world, const std::string& key, LEVEL_OBSTACLES mode) {
  // The result tells the frame loop whether to ask again: false means the screen is not ready yet,
  // true means the matter is closed, with the card selected or the key unknown.
  LevelSelectionManager* screen = LevelSelectionManager::Instance;
  auto* list = world.FindObjectOfType<CardList>();
  auto* controls = world.FindObjectOfType<SelectionControls>();
  // Besides the three objects, at least two frames must have been counted before a card is
  // touched.
  if (!screen || !list || !controls || world.clock().frameCount < 2) return false;
  const int index = list->IndexOf(key);
  if (index < 0) return true;  // no such card: nothing to wait for
  list->EnsureVisible(index);
  list->Card(static_cast<size_t>(index))->SelectThis();
  // PATTERN is reached by one swipe from where the carousel stands. For another mode the carousel
  // is left alone.
  if (mode == LEVEL_OBSTACLES::PATTERN) controls->SwipeMode(SWIPE_DIRECTIONS::LEFT);
  return true;
}

// The first button of that name that is shown and can be pressed, or none.
Button* ShownButton(World& world, const std::string& name) {
  // Several buttons may share a name. The search goes on past one that is disabled or not
  // interactable, so such a namesake does not hide a usable button.
  for (Button* button : world.FindObjectsOfType<Button>())
    if (button->gameObject()->name == name && button->interactable && button->enabled()) return button;
  return nullptr;
}

// A scripted click with the mouse on a button's middle: pressed this frame, released the next.
class ScriptedClick {
 public:
  // A negative delay means no click was asked for, and BeforeFrame then returns at once.
  ScriptedClick(double after, std::string name) : after_(after), name_(std::move(name)) {}
  // Called once a frame before the world's step, and moves from waiting to pressed to done. While
  // the button is not shown the state stays as it is and the search is repeated next frame. With a
  // delay of 2 s and a button that appears at 3.5 s, the press is queued at 3.5 s and the release
  // one frame later.
  void BeforeFrame(World& world) {
    if (after_ < 0 || done_) return;
    if (pressed_) {
      // The release uses the point kept from the press, so it is sent even if the button has moved
      // or gone in the meantime.
      Input::QueuePointerUp(at_);
      done_ = true;
      return;
    }
    if (world.clock().unscaledTime < after_) return;
    if (Button* button = ShownButton(world, name_)) {
      at_ = button->GetComponent<RectTransform>()->ScreenPivot();
      // The move is queued ahead of the press so that the pointer is already on the button when it
      // goes down.
      Input::QueuePointerMove(at_);
      Input::QueuePointerDown(at_);
      pressed_ = true;
    }
  }

 private:
  double after_;
  std::string name_;
  Vec2 at_;
  bool pressed_ = false, done_ = false;
};

// The options that take only a number of seconds: the one each sets, or null.
double* SecondsOption(PlayOptions& o, const std::string& option) {
  // The pointer leads into the caller's PlayOptions, which must outlive it. Null lets RunPlay's
  // chain of options fall through to its unexpected argument message.
  if (option == "--pause-after") return &o.pauseAfter;
  if (option == "--chart-after") return &o.chartAfter;
  if (option == "--settings-after") return &o.settingsAfter;
  if (option == "--quit-after") return &o.quitAfter;
  return nullptr;
}

}  // namespace

// Returns 2 for a replay that is refused and 1 when the data folder is locked by another game. A
// normal end of the loop gives 0, and other failures go through Usage or Fail.
int RunPlay(const std::vector<std::string>& args) {
  PlayOptions o;
  std::vector<std::string> rest;
  // What ReadRunOptions does not take is left in rest, in order, for the loop below.
  if (Status read = ReadRunOptions(args, o.run, rest); !read) return Usage("play", read.message(), kPlayUsage);
  if (o.run.assist) OverrideAssistHints(true);
  for (const std::string& a : args) {
    o.songGiven = o.songGiven || a == "--song";
    o.botGiven = o.botGiven || a == "--bot";
  }
  // NumberAfter and ValueAfter must move i past the value they read, or that value would come
  // round as an argument of its own. Options with two values therefore read them in the order of
  // the usage text.
  for (size_t i = 0; i < rest.size(); ++i) {
    const std::string& a = rest[i];
    if (a == "--screenshot-after") {
      auto after = NumberAfter(rest, i);
      if (!after) return Usage("play", after.message(), kPlayUsage);
      auto file = ValueAfter(rest, i);
      if (!file) return Usage("play", file.message(), kPlayUsage);
      o.screenshotAfter = *after;
      o.screenshotFile = *file;
    } else if (a == "--select") {
      auto key = ValueAfter(rest, i);
      if (!key) return Usage("play", key.message(), kPlayUsage);
      o.select = *key;
    } else if (IsMidiFileName(a) && a.rfind("--", 0) != 0) {
      // A name starting with "--" is kept out of this branch, so a mistyped option ending like a
      // MIDI file is still reported. The added song's key goes into the same field as --select,
      // and the later of the two on the command line wins.
      auto key = OwnSongLibrary::Get().Add(a);
      if (!key) return Usage("play", key.message(), kPlayUsage);
      o.select = *key;
    } else if (a == "--screenshot-drawing") {
      o.screenshotDrawing = true;
    } else if (a == "--screenshot-loading") {
      o.screenshotLoading = true;
    } else if (a == "--renderer") {
      auto name = ValueAfter(rest, i);
      if (!name) return Usage("play", name.message(), kPlayUsage);
      if (*name == "accelerated") o.painter = WindowPainter::Accelerated;
      else if (*name == "own") o.painter = WindowPainter::Own;
      else return Usage("play", "unknown renderer '" + *name + "' (accelerated or own)", kPlayUsage);
    } else if (a == "--no-prepare-music") {
      o.prepareMusic = false;
    } else if (a == "--replay") {
      auto file = ValueAfter(rest, i);
      if (!file) return Usage("play", file.message(), kPlayUsage);
      o.replay = *file;
    } else if (a == "--trace") {
      auto file = ValueAfter(rest, i);
      if (!file) return Usage("play", file.message(), kPlayUsage);
      o.trace = *file;
    } else if (a == "--scene" || a == "--screenshot-scene") {
      auto name = ValueAfter(rest, i);
      if (!name) return Usage("play", name.message(), kPlayUsage);
      (a == "--scene" ? o.scene : o.screenshotScene) = *name;
    } else if (a == "--click-after") {
      auto after = NumberAfter(rest, i);
      if (!after) return Usage("play", after.message(), kPlayUsage);
      auto name = ValueAfter(rest, i);
      if (!name) return Usage("play", name.message(), kPlayUsage);
      o.clickAfter = *after;
      o.clickButton = *name;
    } else if (double* seconds = SecondsOption(o, a)) {
      auto after = NumberAfter(rest, i);
      if (!after) return Usage("play", after.message(), kPlayUsage);
      *seconds = *after;
    } else {
      return Usage("play", "unexpected argument '" + a + "'", kPlayUsage);
    }
  }

  std::optional<Replay> replay;
  if (!o.replay.empty()) {
    // Refused before anything is shown: a damaged file, another format.
    auto read = ReadReplayFile(o.replay);
    if (!read) {
      std::fprintf(stderr, "glyphrun play: %s\n", read.message().c_str());
      return 2;
    }
    replay = std::move(*read);
    // The two versions are only told to the user: a replay from another game version is not
    // refused here. The line goes to stderr and keeps stdout free for results.
    std::fprintf(stderr, "glyphrun play: %s %s recorded by glyphrun %s (this is %s)\n", replay->song.c_str(),
                 std::string(ToString(replay->mode)).c_str(), replay->gameVersion.c_str(), ProjectVersion());
  }

  // A failure is kept and not returned at once, because how it is told depends on what follows: in
  // the window if one opens, on stderr by the demo if not.
  const Status locked = LockDataFolder();
  SdlOptions window;
  window.icon = Folders::DataPath() / "icons" / "glyphrun.png";
  window.painter = o.painter;
  auto backend = MakeSdlBackend(window);
  // Whatever stops the window from being made leads to the demo, and the backend's message becomes
  // the reason it prints in brackets.
  if (!backend) return RunHeadlessDemo(backend.message(), locked);

  World world(std::move(*backend));
  // Needed this early for the notice of a second game, which paces its loop by this rate.
  Application::SetTargetFrameRate(60);
  // Must stay ahead of the trace, the recorder and the app objects, so that a second game on the
  // same data folder ends without creating them.
  if (!locked) {
    std::fprintf(stderr, "glyphrun play: %s\n", locked.message().c_str());
    return ShowAlreadyRunning(world, locked.message(), o);
  }
  std::unique_ptr<RunTrace> trace;
  // A trace file that cannot be opened ends the command before a scene is loaded.
  if (!o.trace.empty()) {
    auto opened = RunTrace::Open(o.trace, world);
    if (!opened) return Fail("play", opened.message());
    trace = std::move(*opened);
  }
  RegisterGameContent();
  CreateAppObjects(world);
  // Set again after CreateAppObjects, so that 60 holds whatever rate the new objects may have
  // chosen.
  Application::SetTargetFrameRate(60);
  // Every run played here is recorded and kept in the data folder's replays/.
  WindowRecorder recorder(world, ReplayStore(ReplayStore::DefaultFolder()));
  world.SetFrameTape(&recorder);
  if (o.prepareMusic) StartMusicPreparation(true);
  else MusicPreparation::Get().Decline();  // the own songs' background renders too
  std::unique_ptr<WindowViewer> viewer;
  // The screens' WATCH buttons: the kept runs of a song and mode, shown in this window (for as
  // long as the window and its viewer live).
  struct OfferWithdrawn {
    // The two handlers are global, and watch holds references to world and viewer. This object is
    // declared after both, so it is destroyed before them on every return from RunPlay, and no
    // handler is left pointing at a dead local.
    ~OfferWithdrawn() {
      ReplayOffer::has = nullptr;
      ReplayOffer::watch = nullptr;
    }
  } offerWithdrawn;
  ReplayOffer::has = [](const std::string& song, LEVEL_OBSTACLES mode, KeptRun which) {
    const ReplayStore store(ReplayStore::DefaultFolder());
    // Any value other than KeptRun::Last asks for the best run.
    return (which == KeptRun::Last ? store.Last(song, mode) : store.Best(song, mode)).has_value();
  };
  ReplayOffer::watch = [&world, &viewer](const std::string& song, LEVEL_OBSTACLES mode, KeptRun which,
                                         const std::string& returnScene) {
    // A request made while another run is still being shown is ignored. Once that viewer has
    // finished, it is replaced below.
    if (viewer && !viewer->finished()) return;
    const ReplayStore store(ReplayStore::DefaultFolder());
    const auto file = which == KeptRun::Last ? store.Last(song, mode) : store.Best(song, mode);
    if (!file) return;
    auto read = ReadReplayFile(*file);
    // A read error is wrapped in the type that Create returns, so the one test below covers both
    // an unreadable file and a run that cannot be shown.
    auto made = read ? WindowViewer::Create(world, std::move(*read), returnScene) : Result<std::unique_ptr<WindowViewer>>(read.error());
    if (!made) {
      Log::Warning("The run cannot be watched: " + made.message());
      return;
    }
    viewer = std::move(*made);
    // A failure here is only logged, since the player is in the middle of a session. At start-up
    // the same failure ends the command.
    if (Status begun = viewer->Begin(true); !begun) Log::Warning("The run cannot be watched: " + begun.message());
  };
  if (replay) {
    // The song and its level as this game has them (a player's song read from songs/ first).
    if (replay->song.rfind(kOwnSongKeyPrefix, 0) == 0) (void)ResolveSong(replay->song);
    auto made = WindowViewer::Create(world, std::move(*replay), std::string(kLevelSelectScene));
    if (!made) {
      std::fprintf(stderr, "glyphrun play: %s\n", made.message().c_str());
      return 2;
    }
    viewer = std::move(*made);
    if (Status begun = viewer->Begin(false); !begun) return Fail("play", begun.message());
  } else if (o.songGiven) {
    auto song = ResolveSong(o.run.song);
    if (!song) return Fail("play", song.message());
    // The scene's name alone does not say which of the player's songs is meant, so the choice has
    // to be made before the scene is loaded.
    if ((*song)->scene == kOwnSongScene) OwnSongLibrary::Get().Choose((*song)->key);
    WriteSongChoice(**song, o.run.mode);
    auto load = world.scenes().LoadSceneAsync((*song)->scene);
    // Only a load that failed at once is caught here. One that is still under way is carried on by
    // the frame loop.
    if (load->isDone() && !load->error().empty()) {
      // The song's level cannot be played: said on stderr, and on screen over the song selection.
      const std::string why = (*song)->displayName + " cannot be played: " + load->error();
      std::fprintf(stderr, "glyphrun play: %s\n", why.c_str());
      // Set before the song list is loaded, so that the reason is already there when that scene
      // opens.
      SceneLoader::Refusal = why;
      // With this cleared, sceneKnown starts true below unless --screenshot-scene was given. The
      // timers then count from the start instead of waiting for a run that did not open.
      o.songGiven = false;
      if (Status list = world.scenes().LoadSceneNow(std::string(kLevelSelectScene)); !list) return Fail("play", list.message());
    }
  } else if (Status first = world.scenes().LoadSceneNow(o.scene.empty() ? std::string(kSplashScene) : o.scene); !first) {
    return Fail("play", first.message());
  }

  // The run parts noticed last. A difference from RunSceneParts::Instance is how the loop learns
  // that a run has opened or closed.
  RunSceneParts* seen = nullptr;
  std::unique_ptr<RunDriver> driver;
  double sceneStart = 0;          // real time when the watched scene opened
  int64_t sceneFrame = 0;         // and the frame it opened at
  // With neither --song nor --screenshot-scene the timers count from the clock's zero. Otherwise
  // they rest until the awaited scene is up.
  bool sceneKnown = !o.songGiven && o.screenshotScene.empty();  // else from the song's (or named) scene
  // The key presses and the settings panel are each done once in a session. These flags are not
  // reset when a scene is opened again.
  bool paused = false, pauseLifted = false, settingsOpened = false, chartPressed = false, chartLifted = false;
  std::string active = world.scenes().GetActiveScene().name;
  ScriptedClick click(o.clickAfter, o.clickButton);
  while (!Application::quitRequested() && !Input::quitRequested()) {
    // Each scene change starts the count afresh, and leaving the named scene stops it. If that
    // scene opens at 3 s, is left at 6 s and opens again at 20 s, a screenshot due after 5 s is
    // taken at 25 s.
    if (!o.screenshotScene.empty() && world.scenes().GetActiveScene().name != active) {
      active = world.scenes().GetActiveScene().name;
      sceneKnown = active == o.screenshotScene;
      sceneStart = world.clock().unscaledTime;
      sceneFrame = world.clock().frameCount;
    } else if (!o.screenshotScene.empty() && !sceneKnown && active == o.screenshotScene) {
      sceneKnown = true;  // the first scene itself
    }
    if (RunSceneParts::Instance != seen) {
      seen = RunSceneParts::Instance;
      // A driver belongs to one run, so it is dropped when the parts change, also when they become
      // null. The next run gets a new one with the same bot, seed and revive setting.
      driver.reset();
      if (seen && o.botGiven) driver = std::make_unique<RunDriver>(o.run.bot, o.run.seed, o.run.revive);
      // Without --screenshot-scene only the first run starts the timers, because sceneKnown then
      // stays true. A retry does not set them back.
      if (seen && !sceneKnown && o.screenshotScene.empty()) {
        sceneKnown = true;
        sceneStart = world.clock().unscaledTime;
        sceneFrame = world.clock().frameCount;
      }
    }
    if (driver && seen) driver->BeforeFrame(*seen);
    // Repeated every frame because PlayerData::Instance may not exist yet in the first ones.
    if (o.run.unlockAll && PlayerData::Instance) PlayerData::Instance->unlock_all = true;
    // The key is cleared once SelectCard is finished with it, so the player's own later choice is
    // not overridden.
    if (!o.select.empty() && SelectCard(world, o.select, o.run.mode)) o.select.clear();
    click.BeforeFrame(world);
    // The bot, card choice and scripted click come before this call so that their input counts in
    // this frame. The AfterFrame calls come after it, to see what the frame did.
    world.Step();
    if (viewer) viewer->AfterFrame();
    recorder.AfterFrame();
    if (trace) trace->AfterFrame();
    if (world.backend().clock().throttled()) world.backend().Throttle(Application::targetFrameRate());
    // While the awaited scene is not up, only the timed options below are skipped. The game
    // itself, the bot and the scripted click have already had their turn.
    if (!sceneKnown) continue;
    const double since = world.clock().unscaledTime - sceneStart;
    // The key is queued after this frame's step, so the next step sees it go down. The else branch
    // then queues the release, which the step after that sees: P is held for one frame. Press and
    // release must not share a pass, or the key would go down and up within one step.
    if (o.pauseAfter >= 0 && !paused && since >= o.pauseAfter) {
      Input::QueueKeyDown(KeyCode::P);
      paused = true;
    } else if (paused && !pauseLifted) {
      Input::QueueKeyUp(KeyCode::P);
      pauseLifted = true;
    }
    // Works as for P but with flags of its own, so both keys can be due in the same frame.
    if (o.chartAfter >= 0 && !chartPressed && since >= o.chartAfter) {
      Input::QueueKeyDown(KeyCode::H);
      chartPressed = true;
    } else if (chartPressed && !chartLifted) {
      Input::QueueKeyUp(KeyCode::H);
      chartLifted = true;
    }
    // Tried once: in a scene without a SettingsController the option passes without effect.
    if (o.settingsAfter >= 0 && !settingsOpened && since >= o.settingsAfter) {
      if (auto* settings = world.FindObjectOfType<SettingsController>(true)) settings->OpenSettingsPanel();
      settingsOpened = true;
    }
    // Here stroke means that the picture may be taken. It is true at once unless
    // --screenshot-drawing was given, and then needs a run with a panel holding at least three
    // values.
    bool stroke = !o.screenshotDrawing || (seen && seen->panel && seen->panel->values.size() >= 3);
    if (o.screenshotLoading) {
      auto* loader = world.FindObjectOfType<SceneLoader>();
      // No loader or no bar counts as 0, which falls outside the range below, so the screenshot
      // goes on waiting outside the loading scene.
      const float filled = loader && loader->ProgressBar ? loader->ProgressBar->fillAmount : 0;
      // A bar at 0.5 passes, while one at 0.1 or 0.9 does not. With --screenshot-drawing given as
      // well, both conditions must hold in the same frame.
      stroke = stroke && filled > 0.15f && filled < 0.85f;
    }
    if (o.screenshotAfter >= 0 && since >= o.screenshotAfter && stroke) {
      if (Status shot = world.SaveScreenshot(o.screenshotFile); !shot) return Fail("play", shot.message());
      // The rate is frames since the scene opened divided by seconds: 120 frames in 2 s print as
      // 60.0. The lower bound on since avoids a division by zero when the delay is 0.
      std::printf("wrote %s after %.1f s (%.1f frames a second)\n", o.screenshotFile.c_str(), since,
                  static_cast<double>(world.clock().frameCount - sceneFrame) / std::max(since, 1e-9));
      return 0;
    }
    // Tested after the screenshot, so when both fall due in the same frame the picture is saved
    // first.
    if (o.quitAfter >= 0 && since >= o.quitAfter) break;
  }
  return 0;
}

}  // namespace glyph::cli

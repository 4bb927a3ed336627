// simulator.h: a whole run of one song's real game scene on the headless back end, as fast as the
// machine goes: the same start-up, scenes, controllers and save as the game, a bot at the pointer.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/result.h"
#include "game/app/run_bots.h"
#include "game/ads/network/ad_network_settings.h"
#include "game/app/run_driver.h"
#include "game/core/practice.h"
#include "game/core/vocabulary.h"
#include "game/replay/replay.h"

namespace glyph {

class AudioClip;
class ReplayPlayer;
struct SongEntry;
class ReplayRecorder;
class ReplayedRunSource;
class RunSceneParts;
class World;

struct SimulateOptions {
  std::string song = "Level01";  // the song's save key
  LEVEL_OBSTACLES mode = LEVEL_OBSTACLES::PANEL;
  BotKind bot = BotKind::Perfect;
  uint64_t seed = 1;
  RevivePolicy revive = RevivePolicy::Never;
  AdOutcome ads = AdOutcome::Fill;   // what every ad request of the run meets
  std::string saveName = "glyphrun.save";  // in the persistent-data folder
  bool audio = true;                 // play the song's audio, whose playback is the run's clock
  std::filesystem::path songCache;   // where rendered songs are kept; empty: the data folder's cache
  bool keepFrames = false;           // build a draw list every frame (for frame-time measures)
  // The whole app from the splash, as a first or a later start decides (by the data folder's
  // prefs): a first start plays the tutorial and then the first song (`song` is ignored); a later
  // one picks `song` on the selection scene and plays it.
  bool fromStart = false;
  bool unlockAll = false;            // the player data's debug setting: every card unlocks its song
  // The assist for this run (the player's own choice in the prefs is neither read nor changed).
  bool assist = false;
  double maxSeconds = 1800;          // simulated seconds before a run that never ends is given up
  // Render every built-in song's music in the background as the window's game does
  // (StartMusicPreparation); off, a run's frames never depend on another thread's timing.
  bool prepareMusic = false;
  // Runs once the game's content (levels, the song's audio) is registered and before the song's
  // scene is built: benchmarks stretch a song here by registering a longer level and clip.
  std::function<void()> beforeScene;
  // Record the run's frames (RunSimulation::Recorded gives them as a replay).
  bool record = false;
  // Play this replay's frames instead of a bot's (the song, mode, seed and settings must be the
  // replay's: PlayReplay sets them); the replay outlives the run. Not from the start.
  const Replay* replay = nullptr;
  // A practice run: the song at that speed (its music rendered at that tempo), no lives lost,
  // nothing graded or saved.
  std::optional<PracticeSettings> practice;
};

// What a run came to: the simulator's one JSON line.
struct SimulationReport {
  std::string song;
  std::string mode;
  std::string outcome;  // "cleared" | "game_over" | "timeout" | "locked" (from the start: the song could not be unlocked)
  std::string rank;     // "NONE" until cleared
  int lives = 0;
  int score = 0;
  int best_combo = 0;
  int coins = 0;
  int revives = 0;
  bool assist = false;       // the assist showed a gate's pattern in the run (in the line only when true)
  int obstacles_passed = 0;
  int obstacles_hit = 0;     // contacts that cost a life
  double song_seconds = 0;   // of the song played when the run ended
  double wall_seconds = 0;   // the run's frames, from the first tap to its end
  int rewarded_shown = 0;     // rewarded videos on screen
  int rewarded_rewarded = 0;  // of those, watched to the end
  int interstitials_shown = 0;
  std::string save_error;    // why the last save failed; empty when the progress is saved (not in the line)
  bool pattern_locked = false;  // "locked": the song's PATTERN mode asked for is locked (not in the line)
  bool fromStart = false;    // the line then lists the scenes entered
  std::vector<std::string> scenes;  // in order; the first scene as "Splash"
  std::optional<PracticeSettings> practice;  // a practice run (the line then ends with "practice")
  int practicePasses = 0;
  std::vector<PracticePass> practicePassList;  // each pass over a stretch (the line lists them with "to")
};
std::string ReportJson(const SimulationReport& report);

// Whether the run on screen is over for good: cleared, or over with no revive coming (the final
// game-over panel is up and no video may still earn one).
bool RunIsOver(const RunSceneParts& parts);
// The run's own figures into a report: the outcome ("cleared" or "game_over"), rank, lives,
// score, best combo, coins, revives, assist and the obstacles passed and hit.
void ReadRunFigures(const RunSceneParts& parts, SimulationReport& report);

// One run, stepped by its caller (the simulator's loop, the screenshot command, tests).
class RunSimulation {
 public:
  // Builds the world, the app's kept objects and the song's scene (rendering its audio the first
  // time); the run waits for its first tap. From the start: the world showing the splash.
  static Result<std::unique_ptr<RunSimulation>> Create(const SimulateOptions& options);
  ~RunSimulation();

  // One frame: the driver's input, then the world's step.
  void Step();
  // Whether the run has ended: cleared, or over with no revive coming (the offer ran out, or
  // revives are never taken).
  bool finished() const;
  // Steps until finished() or options.maxSeconds of simulated time; false when the time ran out.
  bool RunToEnd();
  bool timedOut() const { return timedOut_; }
  const std::vector<std::string>& scenes() const { return scenes_; }

  SimulationReport Report() const;
  // The run recorded so far, with its report as its result (options.record).
  Replay Recorded() const;
  // A replay's run: the first frame whose ad answers differ from the recorded ones.
  std::optional<int64_t> AdAnswersDifferAt() const;
  // The frame whose input started the run (0 before it).
  int64_t tapFrame() const { return tapFrame_; }
  World& world() { return *world_; }
  RunSceneParts& parts() { return *parts_; }
  // Seconds of the run since the first tap, on the frames' real time (the song's clock while it plays).
  double runSeconds() const;
  // The song's playback position (the song clock), or the run's game time when it plays silent.
  double songSeconds() const;
  // Seconds the song lasts; 0 when it plays silent.
  double songLength() const;

 private:
  RunSimulation() = default;
  // From the start: follows scene changes (a new run gets a new driver; the selection scene gets
  // the bot's choice).
  void FollowScenes();
  void ChooseSong();
  bool InFinalScene() const;
  bool tapped() const;
  SimulateOptions options_;
  std::vector<std::string> scenes_;
  int selectionFrames_ = 0;
  bool chosen_ = false;
  bool locked_ = false;       // the chosen song stays locked: no coins enough, no video
  bool unlockTried_ = false;
  bool timedOut_ = false;
  bool startCheckWaited_ = false;  // from the start: the analytics check was waited for
  bool patternLocked_ = false;     // the song is open but the PATTERN mode asked for is not
  double renderWaitSeconds_ = 0;   // frames the loading scene spent waiting for a render: not the run's time
  std::unique_ptr<ReplayedRunSource> replayedSource_;  // a replay's analytics say so, till it ends
  std::unique_ptr<World> world_;
  RunSceneParts* parts_ = nullptr;
  std::unique_ptr<RunDriver> driver_;
  double startReal_ = -1;      // the world's real time at the first tap
  double startGame_ = 0;
  double wallStart_ = 0;       // steady clock seconds at the first tap
  double wallEnd_ = -1;
  int64_t steps_ = 0;          // frames stepped
  int64_t tapFrame_ = 0;
  std::string levelChecksum_;
  std::unique_ptr<ReplayRecorder> recorder_;
  std::unique_ptr<ReplayPlayer> player_;
};

// Simulate and report (the `simulate` command).
Result<SimulationReport> Simulate(const SimulateOptions& options);

// Loads (or renders once and caches) a song's music and registers it as the song's clip, as the
// song's scene would prepare it: a song of the table, the player's own, or the tutorial's track.
Status LoadSongAudio(const SongEntry& song, const std::filesystem::path& cacheDir);
// The same for a key (ResolveSong's, or "Tutorial").
Status LoadSongAudio(const std::string& songKey, const std::filesystem::path& cacheDir);

}  // namespace glyph

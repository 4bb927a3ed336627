// simulator.cpp: building the run's world, stepping it with the driver, and the report.
#include "game/app/simulator.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/folders.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/ads/network/house_ad_network.h"
#include "game/analytics/google_service_checker.h"
#include "game/analytics/song_moments.h"
#include "game/app/app_setup.h"
#include "game/app/run_dresser.h"
#include "engine/ui.h"
#include "game/level/game_scenes.h"
#include "game/level/level_customization_manager.h"
#include "game/level/level_generator.h"
#include "game/player/player_controller.h"
#include "game/progress/player_data.h"
#include "game/run/game_controller.h"
#include "game/display/revive_countdown.h"
#include "game/core/player_options.h"
#include "game/selection/level_button.h"
#include "game/services/bootstrap.h"
#include "game/selection/level_selection_manager.h"
#include "game/selection/own_songs.h"
#include "game/selection/selection_scene.h"
#include "game/selection/song_choice.h"
#include "game/selection/song_catalogue.h"
#include "game/shell/persistent_components.h"
#include "game/shell/scene_loader.h"
#include "game/shell/scene_names.h"
#include "game/song/song_cache.h"
#include "game/song/song_music.h"
#include "game/practice/practice_song.h"
#include "game/level/level_store.h"
#include "game/level/level_data.h"
#include "engine/resources.h"
#include "engine/files.h"
#include "game/replay/level_checksum.h"
#include "game/replay/replay_tape.h"
#include "engine/version.h"
#include "game/tutorial/tutorial_scene.h"

namespace glyph {
namespace {

double WallSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Rounded(double value, double step) { return std::round(value / step) * step; }

// Frames the selection scene shows before the bot picks its song (a player reads the list first).
constexpr int kChooseFrame = 20;
// The longest wait for the analytics check before the first tap (it takes milliseconds).
constexpr double kAnalyticsCheckSeconds = 5;

}  // namespace

Status LoadSongAudio(const SongEntry& song, const std::filesystem::path& cacheDir) {
  // Each scene's room says how its music is made; all of them load it through LoadSongMusic.
  if (song.scene == kTutorialScene) return LoadTutorialTrack(cacheDir);
  if (song.scene == kOwnSongScene) return OwnSongLibrary::Get().Prepare(song.key, cacheDir, {}, ActivePractice().has_value());
  if (Status loaded = LoadGameSceneMusic(song, cacheDir); !loaded)
    return MakeError("the song " + song.key + " could not be loaded: " + loaded.message());
  return {};
}

Status LoadSongAudio(const std::string& songKey, const std::filesystem::path& cacheDir) {
  if (songKey == TutorialSong().key) return LoadSongAudio(TutorialSong(), cacheDir);
  auto song = ResolveSong(songKey);
  if (!song) return song.error();
  return LoadSongAudio(**song, cacheDir);
}

Result<std::unique_ptr<RunSimulation>> RunSimulation::Create(const SimulateOptions& options) {
  auto resolved = ResolveSong(options.song);
  if (!resolved) return resolved.error();
  const SongEntry* song = *resolved;
  std::unique_ptr<RunSimulation> sim(new RunSimulation());
  sim->options_ = options;
  sim->options_.song = song->key;  // a file's path is reported by its key
  if (song->scene == kOwnSongScene) OwnSongLibrary::Get().Choose(song->key);

  Input::Reset();
  AudioListener::SetPause(false);
  OverrideAssistHints(options.assist);
  Random::Seed(options.seed);
  HouseAdNetwork::Reset();
  HouseAdNetwork::SetOutcomeOverride(options.ads);
  RegisterGameContent();
  // A level that cannot be played stops the run before anything is rendered or built.
  if (const GameSceneSettings* scene = FindGameScene(song->scene)) {
    if (Status playable = CheckGameSceneLevel(*scene); !playable) return playable.error();
  }
  if (options.record || options.replay) {
    if (options.fromStart) return MakeError("a run from the start is not recorded or replayed: give the song");
    auto checksum = LevelChecksum(*song);
    if (!checksum) return checksum.error();
    sim->levelChecksum_ = *checksum;
    if (options.replay && options.replay->levelChecksum != *checksum)
      return MakeError("the replay was recorded on another level of " + song->key + " (checksum " +
                       options.replay->levelChecksum + ", this game's " + *checksum + "): it is not played");
    if (options.replay) OverrideAudioOffsetMs(options.replay->audioOffsetMs);
  }
  SetGameSceneAudio(options.audio);
  if (options.practice) {
    if (options.fromStart) return MakeError("a practice run starts at its song: give the song, not --from-start");
    auto practice = ResolvePractice(*song, *options.practice);
    if (!practice) return practice.error();
    sim->options_.practice = *practice;
    ActivePractice() = *practice;
    // The practice's music, under a name of its own: the song's music stays as it is.
    if (options.audio) {
      if (Status loaded = LoadSongAudio(*song, options.songCache.empty() ? DefaultSongCacheDir() : options.songCache); !loaded)
        return MakeError("the practice music of " + song->key + " could not be rendered: " + loaded.message());
    }
  }
  if (options.audio && !options.songCache.empty() && !options.practice) {
    if (Status loaded = LoadSongAudio(*song, options.songCache); !loaded) return loaded.error();
  }
  if (options.beforeScene) options.beforeScene();

  HeadlessOptions headless;
  headless.keepFrames = options.keepFrames;
  if (options.replay && options.replay->start)  // a window's run: its screen, so its pointer lands where it did
    headless.screenSize = {static_cast<float>(options.replay->start->width), static_cast<float>(options.replay->start->height)};
  sim->world_ = std::make_unique<World>(MakeHeadlessBackend(headless));
  World& world = *sim->world_;
  if (options.practice) {
    world.clock().normalSpeed = static_cast<float>(options.practice->speed) / 100.0f;
    world.clock().timeScale = world.clock().normalSpeed;
  }
  if (options.record) {
    sim->recorder_ = std::make_unique<ReplayRecorder>();
    world.SetFrameTape(sim->recorder_.get());
  } else if (options.replay) {
    sim->player_ = std::make_unique<ReplayPlayer>(*options.replay);
    if (!options.replay->start) world.SetFrameTape(sim->player_.get());
  }
  if (options.prepareMusic) StartMusicPreparation(true);
  if (options.fromStart) {
    // The songs a start may reach, prepared beforehand when a cache is given (tests): the loading
    // scenes then find them and only wait their second.
    if (options.audio && !options.songCache.empty()) {
      for (const SongEntry* reached : {&TutorialSong(), &SongTable().front(), song}) {
        if (Status loaded = LoadSongAudio(*reached, options.songCache); !loaded) return loaded.error();
      }
    }
    SetGameSceneAudio(true);
    SelectionVideoUnit::testmode = true;  // the bot takes a video's reward at once, with no ad shown
    SetPersistentSaveName(options.saveName);
    if (Status splash = world.scenes().LoadSceneNow(std::string(kSplashScene)); !splash) return splash.error();
    sim->scenes_.push_back(std::string(kSplashScene));
    return sim;
  }
  if (options.unlockAll) CreateAppObjects(world, options.saveName).playerData->unlock_all = true;
  CreateAppObjects(world, options.saveName);
  WriteSongChoice(*song, options.mode);
  if (options.replay && options.replay->start) {
    // A run recorded in the middle of a window's session: the app's kept objects had started
    // long before its scene was built (the ad loads they ask for among them), so they start here
    // in a frame of their own, before the recording's state is put back at the scene's build.
    world.Step();
    world.SetFrameTape(sim->player_.get());
  }

  // The song's scene with its music prepared first, built before the first frame: the frames of
  // a run never depend on how long the preparation took, so runs repeat exactly.
  Status loaded = world.scenes().LoadSceneNow(song->scene);
  SetGameSceneAudio(true);
  if (!loaded) return loaded.error();
  sim->parts_ = RunSceneParts::Instance;
  if (!sim->parts_) return MakeError("the scene " + song->scene + " has no run");
  sim->driver_ = std::make_unique<RunDriver>(options.bot, options.seed, options.revive);
  if (options.replay) sim->replayedSource_ = std::make_unique<ReplayedRunSource>();
  else RunAnalytics::itemSource = "simulator";  // a studio tells bots' runs from players'
  return sim;
}

RunSimulation::~RunSimulation() {
  world_.reset();
  Input::Reset();
  OverrideAssistHints(std::nullopt);
  if (player_) OverrideAudioOffsetMs(std::nullopt);
  if (options_.practice) ActivePractice().reset();
}

bool RunSimulation::tapped() const {
  if (player_) return tapFrame_ > 0;
  return driver_ && driver_->tapped();
}

void RunSimulation::FollowScenes() {
  if (options_.unlockAll && PlayerData::Instance) PlayerData::Instance->unlock_all = true;
  const std::string active = world_->scenes().GetActiveScene().name;
  if (active != scenes_.back()) {
    scenes_.push_back(active);
    selectionFrames_ = 0;
  }
  if (RunSceneParts::Instance != parts_) {
    // A new game scene (the tutorial, a song): its run gets a driver of its own.
    parts_ = RunSceneParts::Instance;
    driver_ = parts_ ? std::make_unique<RunDriver>(options_.bot, options_.seed, options_.revive) : nullptr;
    startReal_ = -1;
  }
  if (active == kLevelSelectScene && !chosen_ && !locked_ && ++selectionFrames_ >= kChooseFrame) ChooseSong();
}

namespace {
// A tap at the middle of a control, as a player's finger gives it.
void Tap(const Component* control) {
  auto* rect = control ? control->GetComponent<RectTransform>() : nullptr;
  if (!rect) return;
  const Vec2 at = rect->ScreenRect().Center();
  Input::QueuePointerDown(at);
  Input::QueuePointerUp(at);
}
}  // namespace

void RunSimulation::ChooseSong() {
  // The bot goes to the chosen song's card as a player would: it scrolls the list to it and taps
  // it, buys it or watches its video when it is locked, turns the carousel to the mode asked for
  // (when the song's pattern mode is open), and taps PLAY.
  LevelSelectionManager* screen = LevelSelectionManager::Instance;
  auto* list = world_->FindObjectOfType<CardList>();
  if (!screen || !list) return;
  const int index = list->IndexOf(options_.song);
  LevelButton* card = index < 0 ? nullptr : list->Card(static_cast<size_t>(index));
  if (!card) {
    locked_ = true;  // no card to go to
    return;
  }
  if (screen->Selected() != card) {
    list->EnsureVisible(index);
    if (card->gameObject()->activeInHierarchy()) Tap(card);
    return;
  }
  switch (card->Button_status) {
    case LEVEL_BUTTON_STATUS::CURRENCY_LOCKED:
      if (unlockTried_ || !PlayerData::Instance ||
          !PlayerData::Instance->CanAffordTransaction(static_cast<float>(card->unlock_price))) {
        locked_ = true;
        return;
      }
      unlockTried_ = true;
      Tap(screen->PurchaseButtton ? screen->PurchaseButtton->GetComponent<Button>() : nullptr);
      return;
    case LEVEL_BUTTON_STATUS::VIDEO_LOCKED:
      if (unlockTried_ || !screen->VideoButtonComponent || !screen->VideoButtonComponent->interactable) {
        locked_ = true;
        return;
      }
      unlockTried_ = true;
      Tap(screen->VideoButtonComponent);
      return;
    case LEVEL_BUTTON_STATUS::UNLOCKED: break;
  }
  if (options_.mode == LEVEL_OBSTACLES::PATTERN && !card->patten_obstacle_unlocked) {
    locked_ = patternLocked_ = true;  // the mode asked for is not there to play: PANEL would be another run
    return;
  }
  if (options_.mode == LEVEL_OBSTACLES::PATTERN && card->patten_obstacle_unlocked &&
      screen->ObstacleType() != LEVEL_OBSTACLES::PATTERN) {
    Tap(screen->PatternObstacleBtn);
    return;
  }
  Tap(screen->PlayLevelButton ? screen->PlayLevelButton->GetComponent<Button>() : nullptr);
  chosen_ = true;
}

bool RunSimulation::InFinalScene() const {
  // The tutorial ends by travelling on; the run that ends the simulation is a song's.
  return parts_ && world_->scenes().GetActiveScene().name != kTutorialScene;
}

void RunSimulation::Step() {
  if (options_.fromStart) {
    FollowScenes();
    if (!driver_) {
      world_->Step();
      // A window's start shows the splash for seconds of real time, in which the analytics check
      // (started on the first frame) ends; headless frames pass in a moment, so the start waits
      // for it once on the wall clock and the selection screen's moments are not dropped.
      if (!startCheckWaited_ && Bootstrap::GetService<GoogleServiceChecker>()) {
        WaitForAnalyticsCheck(kAnalyticsCheckSeconds);
        startCheckWaited_ = true;
      }
      // While a song renders on the loading scene's worker, leave it the machine; the frames it
      // waits are the machine's time, not the run's, and --max-seconds does not count them.
      if (auto* loader = world_->FindObjectOfType<SceneLoader>(); loader && loader->loading()) {
        renderWaitSeconds_ += world_->clock().unscaledDeltaTime;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      return;
    }
  }
  // Before the tap the analytics suite's check (started on the first frame) is waited for on the
  // wall clock, so the run's first events are not dropped while it runs; frames do not change.
  if (!tapped() && steps_ > 0) WaitForAnalyticsCheck(kAnalyticsCheckSeconds);
  ++steps_;
  const bool before = tapped();
  if (player_) {
    const int64_t frame = player_->played() + 1;
    player_->QueueFrame(frame);
    if (frame == options_.replay->tapFrame) tapFrame_ = frame;
  } else {
    driver_->BeforeFrame(*parts_);
  }
  world_->Step();
  if (options_.fromStart && RunSceneParts::Instance != parts_) {
    // The step travelled on (the tutorial's finish): the run it held is gone with its scene, so
    // nothing of it is read again; the next step follows the new scene.
    parts_ = nullptr;
    driver_.reset();
    return;
  }
  if (!before && tapped()) {
    // The tap reached the run in this frame: the run's clocks start here.
    tapFrame_ = player_ ? player_->played() : world_->clock().frameCount;
    startReal_ = world_->clock().unscaledTime;
    startGame_ = world_->clock().time;
    wallStart_ = WallSeconds();
  }
  if (wallEnd_ < 0 && finished()) wallEnd_ = WallSeconds();
}

bool RunIsOver(const RunSceneParts& parts) {
  GameController* run = parts.hud.controller;
  if (!run) return true;
  if (run->IS_GAME_CLEAR()) return true;
  if (!run->IS_GAME_OVER() || run->IsWaitingForRevive()) return false;
  // A video on screen may still earn the revive; with none, a run that takes every revive ends
  // like any other once the offer has run out (no video came, or it failed).
  if (HouseAdNetwork::showing()) return false;
  GameOverTimer* countdown = parts.hud.countdown;
  return !countdown || !countdown->GameOverPanel || countdown->GameOverPanel->activeInHierarchy();
}

void ReadRunFigures(const RunSceneParts& parts, SimulationReport& r) {
  GameController* run = parts.hud.controller;
  const bool cleared = run && run->IS_GAME_CLEAR();
  r.outcome = cleared ? "cleared" : "game_over";
  r.rank = std::string(ToString(cleared ? run->CalculatePlayerRanking() : RANK::NONE));
  if (run) {
    r.lives = std::max(0, run->LIVES());
    r.score = run->CurrentScore();
    r.best_combo = run->maxComboCount;
    r.coins = run->obtainedCurrency;
    r.revives = run->revivesUsed;
    r.assist = run->assisted;
  }
  if (parts.player) {
    r.obstacles_passed = parts.player->contacts.passed;
    r.obstacles_hit = parts.player->contacts.hit;
  }
  if (const std::optional<PracticeSettings>& practice = ActivePractice()) {
    r.practice = practice;
    r.rank = std::string(ToString(RANK::NONE));  // practice is not graded
    r.practicePasses = run ? run->PracticePasses() : 0;
    if (run) r.practicePassList = run->PracticePassList();
  }
}

bool RunSimulation::finished() const {
  if (locked_) return true;
  if (player_) return player_->done();  // a replay ends where its recording did
  if (options_.fromStart && !InFinalScene()) return false;
  if (!parts_) return false;
  return RunIsOver(*parts_);
}

bool RunSimulation::RunToEnd() {
  while (!finished()) {
    if (world_->clock().unscaledTime - renderWaitSeconds_ >= options_.maxSeconds) {
      timedOut_ = true;
      if (wallEnd_ < 0) wallEnd_ = WallSeconds();
      return false;
    }
    Step();
  }
  return true;
}

double RunSimulation::runSeconds() const {
  return startReal_ < 0 ? 0.0 : world_->clock().unscaledTime - startReal_;
}

double RunSimulation::songSeconds() const {
  LevelGenerator* generator = parts_ ? parts_->generator : nullptr;
  if (const std::optional<double> clock = generator ? generator->Song().Clock() : std::nullopt) return *clock;
  return startReal_ < 0 ? 0.0 : world_->clock().time - startGame_;
}

double RunSimulation::songLength() const {
  LevelGenerator* generator = parts_ ? parts_->generator : nullptr;
  return generator ? generator->Song().Length() : 0.0;
}

SimulationReport RunSimulation::Report() const {
  SimulationReport r;
  r.song = options_.song;
  r.mode = std::string(ToString(options_.mode));
  r.fromStart = options_.fromStart;
  r.scenes = scenes_;
  if (options_.fromStart) {
    // The song and mode the app went into, as the carrier took them.
    const SongEntry* song = FindSongByScene(world_->scenes().GetActiveScene().name);
    if (song) r.song = song->key;
    if (LevelCustomizationManager::Instance) r.mode = std::string(ToString(LevelCustomizationManager::Instance->GetObstacleType()));
  }
  r.outcome = "game_over";
  r.rank = std::string(ToString(RANK::NONE));
  if (parts_) ReadRunFigures(*parts_, r);
  if (locked_) {
    r.outcome = "locked";
    r.mode = std::string(ToString(options_.mode));  // what was asked for, not what the screen showed
    r.pattern_locked = patternLocked_;
  }
  else if (timedOut_ && !finished()) r.outcome = "timeout";
  else if (player_ && (!parts_ || !RunIsOver(*parts_))) r.outcome = "unfinished";  // the replay's frames ran out first
  if (PlayerData::Instance) r.save_error = PlayerData::Instance->saveError;
  if (options_.practice) {
    r.practice = options_.practice;
    r.rank = std::string(ToString(RANK::NONE));  // practice is not graded
    GameController* run = parts_ ? parts_->hud.controller : nullptr;
    r.practicePasses = run ? run->PracticePasses() : 0;
    if (run) r.practicePassList = run->PracticePassList();
  }
  r.song_seconds = Rounded(songSeconds(), 0.001);
  const double end = wallEnd_ >= 0 ? wallEnd_ : WallSeconds();
  r.wall_seconds = Rounded(wallStart_ > 0 ? end - wallStart_ : 0.0, 0.0001);
  const AdNetworkStats& ads = HouseAdNetwork::stats();
  r.rewarded_shown = ads.rewardedShown;
  r.rewarded_rewarded = ads.rewardedRewarded;
  r.interstitials_shown = ads.interstitialsShown;
  return r;
}

Replay RunSimulation::Recorded() const {
  Replay replay;
  replay.gameVersion = ProjectVersion();
  replay.song = options_.song;
  replay.levelChecksum = levelChecksum_;
  replay.mode = options_.mode;
  replay.seed = options_.seed;
  replay.assist = options_.assist;
  replay.audioOffsetMs = AudioOffsetMs();
  replay.ads = ToString(options_.ads);
  replay.tapFrame = tapFrame_;
  if (options_.practice) {
    replay.practice = ReplayPractice{options_.practice->from, options_.practice->speed, options_.practice->to,
                                     options_.practice->loop, options_.practice->passes};
  }
  nlohmann::json result = nlohmann::json::parse(ReportJson(Report()), nullptr, false);
  if (result.is_object()) {
    result.erase("wall_seconds");  // the machine's time, not the run's
    replay.result = std::move(result);
  }
  if (recorder_) recorder_->Into(replay);
  return replay;
}

std::optional<int64_t> RunSimulation::AdAnswersDifferAt() const {
  return player_ ? player_->AdAnswersDifferAt() : std::nullopt;
}

std::string ReportJson(const SimulationReport& r) {
  // Strings through the JSON writer (quoted and escaped), seconds with fixed decimals.
  // Text of a player's file is quoted before it gets here; a byte that is no UTF-8 still never aborts the line.
  auto str = [](const std::string& v) { return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); };
  auto num = [](double v, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return std::string(buffer);
  };
  std::string line = "{";
  line += "\"song\":" + str(r.song);
  line += ",\"mode\":" + str(r.mode);
  if (r.assist) line += ",\"assist\":true";  // absent otherwise: lines of plain runs stay as they were
  line += ",\"outcome\":" + str(r.outcome);
  line += ",\"rank\":" + str(r.rank);
  line += ",\"lives\":" + std::to_string(r.lives);
  line += ",\"score\":" + std::to_string(r.score);
  line += ",\"best_combo\":" + std::to_string(r.best_combo);
  line += ",\"coins\":" + std::to_string(r.coins);
  line += ",\"revives\":" + std::to_string(r.revives);
  line += ",\"obstacles_passed\":" + std::to_string(r.obstacles_passed);
  line += ",\"obstacles_hit\":" + std::to_string(r.obstacles_hit);
  line += ",\"song_seconds\":" + num(r.song_seconds, 3);
  line += ",\"wall_seconds\":" + num(r.wall_seconds, 4);
  line += ",\"ads\":{\"rewarded_shown\":" + std::to_string(r.rewarded_shown) +
          ",\"rewarded_rewarded\":" + std::to_string(r.rewarded_rewarded) +
          ",\"interstitials_shown\":" + std::to_string(r.interstitials_shown) + "}";
  if (r.practice) {
    line += ",\"practice\":{\"from\":" + num(r.practice->from, 3) + ",\"speed\":" + std::to_string(r.practice->speed) +
            ",\"passes\":" + std::to_string(r.practicePasses);
    // A stretch short of the song's end: where it ends, and what each pass over it met.
    if (r.practice->to) {
      line += ",\"to\":" + num(*r.practice->to, 3) + ",\"each_pass\":[";
      for (size_t i = 0; i < r.practicePassList.size(); ++i)
        line += std::string(i ? "," : "") + "{\"gates\":" + std::to_string(r.practicePassList[i].gates) +
                ",\"missed\":" + std::to_string(r.practicePassList[i].missed) + "}";
      line += "]";
    }
    line += "}";
  }
  if (r.fromStart) {
    line += ",\"scenes\":[";
    for (size_t i = 0; i < r.scenes.size(); ++i) line += (i ? "," : "") + str(r.scenes[i]);
    line += "]";
  }
  return line + "}";
}

Result<SimulationReport> Simulate(const SimulateOptions& options) {
  auto sim = RunSimulation::Create(options);
  if (!sim) return sim.error();
  (*sim)->RunToEnd();
  return (*sim)->Report();
}

}  // namespace glyph

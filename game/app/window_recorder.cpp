// window_recorder.cpp: recording the window's runs.
#include "game/app/window_recorder.h"

#include <random>

#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/version.h"
#include "engine/world.h"
#include "game/ads/network/house_ad_network.h"
#include "game/app/run_dresser.h"
#include "game/app/simulator.h"
#include "game/core/player_options.h"
#include "game/core/practice.h"
#include "game/core/replay_offer.h"
#include "game/level/game_scenes.h"
#include "game/level/level_customization_manager.h"
#include "game/level/level_generator.h"
#include "game/replay/level_checksum.h"
#include "game/replay/replay_tape.h"
#include "game/run/game_controller.h"
#include "game/selection/song_catalogue.h"
#include "game/shell/scene_names.h"

namespace glyph {

struct WindowRecorder::Recording {
  std::string scene;
  Replay replay;  // the header as the scene was built; the frames come from the tape
  ReplayRecorder tape;
  bool begun = false;  // the scene's first frame has come
  bool kept = false;
  Event<>::Token started = 0;
};

WindowRecorder::WindowRecorder(World& world, ReplayStore store) : world_(world), store_(std::move(store)) {}

WindowRecorder::~WindowRecorder() {
  if (recording_ && recording_->started) GameController::OnGameStarted.Remove(recording_->started);
}

void WindowRecorder::BeforeSceneBuild(const std::string& scene) {
  // A run left before its end (retry or menu from the pause panel) is not kept: its last frame
  // already travels on, which a replay's single scene cannot follow.
  if (recording_ && recording_->started) GameController::OnGameStarted.Remove(recording_->started);
  recording_.reset();
  if (scene != kOwnSongScene && (scene == kTutorialScene || !FindGameScene(scene))) return;  // no song's run
  auto rec = std::make_unique<Recording>();
  rec->scene = scene;
  Replay& r = rec->replay;
  r.gameVersion = ProjectVersion();
  r.seed = std::random_device{}();
  Random::Seed(r.seed);  // the run's draws (a shake of the camera) start from a seed the replay knows
  r.assist = AssistHints();
  r.audioOffsetMs = AudioOffsetMs();
  r.ads = ToString(HouseAdNetwork::outcome());
  if (const auto& practice = ActivePractice())
    r.practice = ReplayPractice{practice->from, practice->speed, practice->to, practice->loop, practice->passes};
  r.start = CaptureReplayStart();
  Recording* raw = rec.get();
  rec->started = GameController::OnGameStarted.Add([raw] { raw->replay.tapFrame = raw->tape.frames(); });
  recording_ = std::move(rec);
}

void WindowRecorder::OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) {
  if (!recording_ || recording_->kept) return;
  recording_->begun = true;
  recording_->tape.OnFrame(frame, events, real, game);
}

void WindowRecorder::AfterFrame() {
  if (!recording_ || !recording_->begun || recording_->kept) return;
  RunSceneParts* parts = RunSceneParts::Instance;
  if (!parts || !parts->hud.controller || !RunIsOver(*parts)) return;
  recording_->kept = true;
  GameController::OnGameStarted.Remove(recording_->started);
  recording_->started = 0;
  Keep();
}

void WindowRecorder::Keep() {
  RunSceneParts& parts = *RunSceneParts::Instance;
  GameController* run = parts.hud.controller;
  Replay& r = recording_->replay;
  // The song as the game holds it now (no folder is read again in the middle of a session).
  const SongEntry* song = FindKnownSong(run->Level_Name);
  if (!song) return;  // no song of the list (nothing a replay could play)
  auto checksum = LevelChecksum(*song);
  if (!checksum) {
    lastError_ = checksum.message();
    Log::Warning("The run's replay is not kept: " + lastError_);
    return;
  }
  r.song = song->key;
  r.levelChecksum = *checksum;
  const LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  r.mode = carrier ? carrier->GetObstacleType() : LEVEL_OBSTACLES::PANEL;
  r.assist = r.assist || run->assisted;
  recording_->tape.Into(r);

  SimulationReport report;
  report.song = r.song;
  report.mode = std::string(ToString(r.mode));
  ReadRunFigures(parts, report);
  if (r.practice) {
    report.practice = ActivePractice().value_or(PracticeSettings{r.practice->from, r.practice->speed});
    report.rank = std::string(ToString(RANK::NONE));
    report.practicePasses = run->PracticePasses();
  }
  if (const auto clock = parts.generator ? parts.generator->Song().Clock() : std::nullopt) report.song_seconds = *clock;
  nlohmann::json result = nlohmann::json::parse(ReportJson(report), nullptr, false);
  if (result.is_object()) {
    result.erase("wall_seconds");
    result.erase("ads");  // the session's counts, not the run's
    r.result = std::move(result);
  }
  auto kept = store_.Keep(r);
  if (!kept) {
    lastError_ = kept.message();
    Log::Warning("The run's replay could not be kept: " + lastError_);
    return;
  }
  lastError_.clear();
  lastKept_ = *kept;
  ++ReplayOffer::kept;
}

}  // namespace glyph

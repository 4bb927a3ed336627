// window_viewer.cpp: showing a replay in the window.
#include "game/app/window_viewer.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/network/ad_network_settings.h"
#include "game/ads/network/house_ad_network.h"
#include "game/analytics/song_moments.h"
#include "game/app/run_dresser.h"
#include "game/app/simulator.h"
#include "game/core/player_options.h"
#include "game/core/practice.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/level/song_table.h"
#include "game/progress/player_data.h"
#include "game/replay/level_checksum.h"
#include "game/replay/replay_tape.h"
#include "game/selection/own_songs.h"
#include "game/selection/song_choice.h"
#include "game/shell/scene_navigator.h"

namespace glyph {

WindowViewer::WindowViewer(World& world, Replay replay, std::string returnScene)
    : world_(world), replay_(std::move(replay)), returnScene_(std::move(returnScene)) {}

// A viewer destroyed in mid-watch still undoes what Begin changed, but travels nowhere. One that
// never began, or has already finished, has nothing to undo.
WindowViewer::~WindowViewer() {
  if (begun_ && !finished_) Finish(false);  // the window closes: the player's settings and record come back
}

// Every refusal happens here, before the world is touched. The game's own table is searched first,
// then the player's own songs.
Result<std::unique_ptr<WindowViewer>> WindowViewer::Create(World& world, Replay replay, std::string returnScene) {
  const SongEntry* song = FindSongByKey(replay.song);
  if (!song) song = OwnSongLibrary::Get().Entry(replay.song);
  if (!song) return MakeError("the replay's song " + replay.song + " is none of this game's songs: it is not played");
  auto checksum = LevelChecksum(*song);
  if (!checksum) return checksum.error();
  if (*checksum != replay.levelChecksum)
    return MakeError("the replay was recorded on another level of " + song->key + " (checksum " + replay.levelChecksum +
                     ", this game's " + *checksum + "): it is not played");
  // Begin hands this parse result straight to the outcome override, where an empty value means no
  // override, so an unknown name has to be refused here.
  if (!ParseAdOutcome(replay.ads)) return MakeError("the replay's ads '" + replay.ads + "' are none this game knows");
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<WindowViewer> viewer(new WindowViewer(world, std::move(replay), std::move(returnScene)));
  viewer->scene_ = song->scene;
  return viewer;
}

Status WindowViewer::Begin(bool travel) {
  // The song is looked up again because it may have gone since Create, and no pointer to it is
  // kept.
  const SongEntry* song = FindSongByKey(replay_.song);
  if (!song) song = OwnSongLibrary::Get().Entry(replay_.song);
  if (!song) return MakeError("the replay's song " + replay_.song + " is gone");
  // Set after the last failing return: a failed Begin has changed nothing, and from here on Finish
  // must run.
  begun_ = true;
  player_ = std::make_unique<ReplayPlayer>(replay_);
  // Read before the viewer installs itself, so that Finish can hand the world back to the same
  // tape.
  before_ = world_.frameTape();
  world_.SetFrameTape(this);
  // The recording's settings for the watched run; the player's own are untouched and come back after.
  OverrideAssistHints(replay_.assist);
  OverrideAudioOffsetMs(replay_.audioOffsetMs);
  HouseAdNetwork::SetOutcomeOverride(ParseAdOutcome(replay_.ads));
  source_ = std::make_unique<ReplayedRunSource>();
  if (const auto& p = replay_.practice) ActivePractice() = PracticeSettings{p->from, p->speed, p->to, p->loop, p->passes};
  else ActivePractice().reset();
  if (PlayerData::Instance) {
    // A full copy taken before the run can change the record. Without PlayerData it stays null,
    // and Finish restores nothing.
    progress_ = std::make_unique<SaveData>(PlayerData::Instance->GameData);
    PlayerData::Instance->savesHeld = true;
  }
  // Written before the load, because the game scene reads its song and mode from the carrier.
  WriteSongChoice(*song, replay_.mode);
  if (travel && SceneNavigator::Instance) SceneNavigator::Instance->TravelToScene(song->scene);
  else world_.scenes().LoadSceneAsync(song->scene);
  return {};
}

void WindowViewer::BeforeSceneBuild(const std::string& scene) {
  if (playing_) {
    // The scene went away under the replay (it cannot by the recorded input, which ends with the
    // run): the watch is over.
    stopped_ = true;
    playing_ = false;
    return;
  }
  // Other scenes, such as the loading scene on the way, pass by without starting the replay. Once
  // the recording has ended or been stopped it cannot start again.
  if (scene != scene_ || endedAt_ >= 0 || stopped_) return;
  captionShown_ = false;
  // The recorder seeds with this value before it captures the start, so the seed comes first here
  // too.
  Random::Seed(replay_.seed);
  player_->BeforeSceneBuild(scene);  // the world where the recording began
  playing_ = true;
}

void WindowViewer::BeforeInput(int64_t frame) {
  (void)frame;
  if (finished_) return;
  // The device's events are the watcher's, not the run's: Escape stops, closing the window quits.
  for (const InputEvent& e : Input::TakeQueued()) {
    if (e.type == InputEvent::Type::Quit) Input::Queue(e);
    if (e.type == InputEvent::Type::KeyDown && e.key == KeyCode::Escape) stopped_ = true;
  }
  // Queued after the device's events are taken out, or the loop above would swallow the recorded
  // ones. With 0 frames played this queues frame 1.
  if (playing_ && !player_->done()) player_->QueueFrame(player_->played() + 1);
}

void WindowViewer::OnFrame(int64_t frame, const std::vector<InputEvent>& events, double& real, double& game) {
  // Once the recording runs out, the frame keeps its own steps, so the scene goes on moving during
  // the end hold.
  if (playing_ && !player_->done()) player_->OnFrame(frame, events, real, game);
}

void WindowViewer::ShowCaption() {
  // Above the run, taking no press (the recorded presses must land where they did).
  RegisterHudSprites();
  GameObject* canvas = world_.CreateObject("ReplayCaption");
  canvas->AddComponent<Canvas>()->sortingOrder = 90;
  GameObject* pill = UiNode(world_, &canvas->transform(), "Pill", {0.5f, 1}, {0, -82}, {760, 40});
  AddImage(*pill, kHudPill, {0.05f, 0.06f, 0.16f, 0.82f});
  const std::string caption = std::string("REPLAY \u00b7 recorded by Glyph Runner ") +
                              (replay_.gameVersion.empty() ? "?" : replay_.gameVersion) + " \u00b7 Esc: stop";
  Label(world_, &pill->transform(), "Text", caption, {0.5f, 0.5f}, {0, 0}, {740, 40}, 20, {0.96f, 0.97f, 1.0f, 1}, true);
  captionShown_ = true;
}

void WindowViewer::AfterFrame() {
  if (finished_ || !begun_) return;
  if (playing_ && !captionShown_) ShowCaption();
  // The negative endedAt_ makes this happen once. playing_ stays true, so a scene built during the
  // hold still counts as a stop.
  if (playing_ && player_->done() && endedAt_ < 0) {
    endedAt_ = world_.clock().unscaledTime;
    if (auto differ = player_->AdAnswersDifferAt())
      Log::Warning("The replay's ad answers differ from the recording's from frame " + std::to_string(*differ));
  }
  // If the frames run out at 100.0, the watch ends on the first frame at or after 102.5. A stop
  // skips the wait, even while the song is still loading.
  const bool held = endedAt_ >= 0 && world_.clock().unscaledTime - endedAt_ >= kEndHoldSeconds;
  if (stopped_ || held) Finish(true);
}

void WindowViewer::Finish(bool travel) {
  // Set first, so neither AfterFrame nor the destructor can finish a second time.
  finished_ = true;
  playing_ = false;
  world_.SetFrameTape(before_);
  OverrideAssistHints(std::nullopt);
  OverrideAudioOffsetMs(std::nullopt);
  HouseAdNetwork::SetOutcomeOverride(std::nullopt);
  source_.reset();
  ActivePractice().reset();
  if (PlayerData::Instance) {
    // The record goes back before saves are released, so no save can write the watched run's
    // progress.
    if (progress_) PlayerData::Instance->GameData = *progress_;
    PlayerData::Instance->savesHeld = false;
  }
  // Last, with the former tape already back in place, so that tape and not this viewer is told of
  // the next scene's build.
  if (travel && !returnScene_.empty()) TravelTo(returnScene_);
}

}  // namespace glyph

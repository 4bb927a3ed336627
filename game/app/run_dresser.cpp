// run_dresser.cpp: the figure, camera, road, panel and displays put into a game scene.
#include "game/app/run_dresser.h"

#include "engine/folders.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/ads_context.h"
#include "game/ads/interstitial_manager.h"
#include "game/ads/video_add_unit.h"
#include "game/shell/go_to_scene_button.h"
#include "game/shell/scene_names.h"
#include "game/road/road_sweeper.h"
#include "game/app/run_shortcuts.h"
#include "game/level/game_scenes.h"
#include "game/level/level_customization_manager.h"
#include "game/display/watch_buttons.h"
#include "game/level/level_generator.h"
#include "game/obstacles/gates_ahead.h"
#include "game/road/beat_pulse.h"
#include "game/song/beats.h"
#include "game/song/song_synth.h"
#include "game/selection/own_song_names.h"
#include "game/player/camera_rig.h"
#include "game/player/camera_shake.h"
#include "game/player/drawing_controller.h"
#include "game/player/figure_body.h"
#include "game/player/pattern_drawing_panel.h"
#include "game/player/player_controller.h"
#include "game/player/player_figure.h"
#include "game/road/road_piece.h"
#include "game/practice/practice_loop.h"
#include "game/practice/practice_picker.h"
#include "game/practice/practice_result.h"
#include "game/practice/practice_song.h"
#include "engine/time.h"
#include "game/core/practice.h"
#include "game/run/game_controller.h"
#include "game/run/run_controllers.h"
#include "game/core/pause_controller.h"
#include "game/shell/settings_controller.h"
#include "game/display/run_hud_views.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"

namespace glyph {

void RunSceneParts::Awake() { Instance = this; }
void RunSceneParts::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}
RunSceneParts::~RunSceneParts() {
  if (Instance == this) Instance = nullptr;
}

namespace {

// Where a RETRY or MENU button stands, for the interstitial's rules: the pause panel, the result,
// or the final game-over panel.
InterstitialPlacement PlacementOf(Button* button, const RunHud& hud) {
  auto under = [button](GameObject* panel) {
    for (Transform* t = &button->transform(); t && panel; t = t->parent())
      if (t == &panel->transform()) return true;
    return false;
  };
  if (hud.pause && under(hud.pause->PausePanel)) return InterstitialPlacement::RunPaused;
  if (hud.controller && under(hud.controller->GameClearPanel)) return InterstitialPlacement::RunCleared;
  return InterstitialPlacement::RunOver;
}

}  // namespace

void DressGameSceneForRun(World& world, GameSceneContext& context) {
  // The scene's own camera and flat road stand in for a scene without a run; the rig and the road
  // pieces replace them.
  if (context.camera) world.DestroyImmediate(context.camera->gameObject());
  context.camera = nullptr;
  for (GameObject* road = world.Find("Road"); road; road = world.Find("Road")) world.DestroyImmediate(road);

  GameObject* figure = world.CreateObject("Player");
  AddFigureBody(*figure);
  PlayerController* player = AddPlayerController(*figure);

  GameObject* rig = world.CreateObject("CameraRig");
  CameraShake* shake = BuildCameraRig(*rig);
  context.camera = rig->GetComponentInChildren<Camera>();

  const std::optional<PracticeSettings>& practice = ActivePractice();
  if (practice) PlaceAtPracticeStart(world, *figure, *rig, context.appearanceZones);
  else LayFirstRoadPiece(world);
  world.CreateObject("GateFocus")->AddComponent<GateFocus>();
  // The road pulses on the song's beats, read from the same MIDI file its music is rendered from
  // (a practice's slowed music has them further apart).
  if (context.settings) {
    auto beats = ReadBeatTimes(Folders::StreamingAssetsPath() / context.settings->song().midiFile);
    if (beats && practice)
      for (double& beat : *beats) beat = PracticeMusicSeconds(*practice, beat);
    if (beats) world.CreateObject("BeatPulse")->AddComponent<BeatPulse>()->beats = std::move(*beats);
    else Log::Warning("the road will not pulse: " + beats.message());
  }
  world.CreateObject("RoadSweeper")->AddComponent<RoadSweeper>();

  // The drawing panel has a canvas of its own, above the HUD and below the overlays.
  GameObject* drawingCanvas = world.CreateObject("DrawingCanvas");
  GameCanvas(*drawingCanvas, 10);
  GameObject* dots = world.CreateObject("DrawingPanel", &drawingCanvas->transform());
  DrawingController* panel = BuildDrawingPanel(*dots);
  // Upright, the dots sit below the road across the screen's width, larger for a thumb.
  PlaceUpright(*dots, {{0.5f, 0}, {0, 48}, {390, 390}, {0.5f, 0}});

  RunHudOptions options;
  options.levelName = context.settings ? context.settings->song().key : "";
  options.shake = shake;
  options.controllerObject = context.runObject;
  // A song's scene offers practice (the tutorial does not), where the music can be made at its tempo.
  const bool offersPractice = context.settings && context.settings->scene != kTutorialScene &&
                              SynthesizesMusic(context.settings->song().key.starts_with(kOwnSongKeyPrefix));
  options.practiceOnPause = offersPractice;
  RunHud hud = BuildRunHud(world, options);
  if (auto* view = hud.canvas->GetComponent<HudView>()) view->drawingPanel = drawingCanvas;
  // The settings, from the pause panel: a button under RESUME (left of SHAPES) opens them over it.
  if (hud.pause && hud.pause->PausePanel) {
    SettingsController* settings = BuildSettingsPanel(world, &hud.overlayCanvas->transform(), false);
    if (Transform* card = hud.pause->PausePanel->transform().Find("Card")) {
      const ButtonSlot slot = PauseToolRow()[0];
      Button* open = PillButton(world, card, "SettingsButton", "SETTINGS", {0.5f, 0.5f}, slot.centre, slot.size,
                                {0.25f, 0.3f, 0.55f, 1});
      open->onClick.Add([settings] { settings->OpenSettingsPanel(); });
    }
    hud.settings = settings;
  }
  // Game time runs at the practice's speed: every time scale of 1 the run's rules set means it.
  Time::SetNormalSpeed(practice ? static_cast<float>(practice->speed) / 100.0f : 1.0f);
  PracticeLoop* loop = practice ? hud.controller->gameObject()->AddComponent<PracticeLoop>() : nullptr;
  if (loop) {
    loop->player = player;
    loop->generator = context.generator;
    loop->zones = context.appearanceZones;
    hud.controller->practiceLoop = loop;
    PracticeResult* result = PracticeResult::Build(world, &hud.overlayCanvas->transform());
    result->loop = loop;
    hud.retryButtons.push_back(result->again);  // the same practice again
    hud.menuButtons.push_back(result->menu);
  }
  // Beside RESUME: PRACTICE starts a practice at the paused bar (at the practice's speed, or the
  // picker's first); a loop's panel ends the loop there instead.
  Button* practiceHere = nullptr;
  if (hud.pause && hud.pause->PausePanel && offersPractice) {
    if (Transform* card = hud.pause->PausePanel->transform().Find("Card")) {
      const ButtonSlot slot = PauseResumeRow()[1];
      const bool looping = practice && practice->loop;
      Button* b = PillButton(world, card, "PracticeButton", looping ? "END LOOP" : "PRACTICE", {0.5f, 0.5f}, slot.centre,
                             slot.size, {0.45f, 0.3f, 0.7f, 1});
      if (looping) {
        PauseController* pause = hud.pause;
        b->onClick.Add([pause, loop] {
          if (pause->IS_PAUSED()) pause->PauseGame();  // resumed, so the end's moment runs
          loop->Stop();
        });
      } else {
        const SongEntry* song = &context.settings->song();
        const int speed = practice ? practice->speed : kPickerFirstSpeed;
        b->onClick.Add([song, speed, player] {
          auto read = ReadPracticeSong(*song);
          if (!read) return;
          PracticeSettings here;
          here.speed = speed;
          const double at = player->transform().position().z / GameConstants::PlayerSpeed;
          here.from = read->bars[static_cast<size_t>(BarAt(read->bars, at) - 1)];
          auto resolved = ResolvePractice(*song, here);
          if (resolved) ActivePractice() = *resolved;
        });
        practiceHere = b;
      }
    }
  }
  AddRunShortcuts(world, hud);
  // The revive control asks the canvas's rewarded-video trigger (found by the controller at start).
  VideoAddUnit* video = hud.canvas->AddComponent<VideoAddUnit>();
  // The ads of this scene are about its song: the revive's video and an interstitial on leaving.
  if (context.settings) {
    const SongEntry& song = context.settings->song();
    video->songId = song.key;
    video->songName = song.displayName;
    if (InterstitialManager::Instance) InterstitialManager::Instance->SetSong(song.key, song.displayName);
  }
  video->purpose = AdsContext::ADS_TYPE_CONTINUE;
  // Retry and Menu travel through the navigator, an interstitial first where its rules say so.
  auto travelOn = [&hud](Button* button, std::function<std::string()> target) {
    auto* go = button->gameObject()->AddComponent<GoToSceneButton>();
    go->placement = PlacementOf(button, hud);
    button->onClick.Add([go, target] { go->GoToScene(target()); });
  };
  World* w = &world;  // the scene shown when the button is pressed: this one again
  for (Button* b : hud.retryButtons) travelOn(b, [w] { return w->scenes().GetActiveScene().name; });
  for (Button* b : hud.menuButtons) travelOn(b, [] { return std::string(kLevelSelectScene); });
  if (practiceHere) travelOn(practiceHere, [w] { return w->scenes().GetActiveScene().name; });
  // The result's WATCH buttons are about this run's song and mode; the watched run ends on its own
  // result, where RETRY and MENU go on as from this one.
  if (hud.watch) {
    GameController* run = hud.controller;
    hud.watch->subject = [run] {
      const LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
      return std::pair{run->Level_Name, carrier ? carrier->GetObstacleType() : LEVEL_OBSTACLES::PANEL};
    };
  }

  auto* parts = hud.controller->gameObject()->AddComponent<RunSceneParts>();
  parts->hud = hud;
  parts->player = player;
  parts->panel = panel;
  parts->generator = context.generator;
  parts->shake = shake;
  parts->video = video;
}

}  // namespace glyph

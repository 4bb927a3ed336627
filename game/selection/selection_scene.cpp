// selection_scene.cpp: the selection screen's layout: the top bar, the card list, the selected song's
// panel with the mode carousel and the actions, the settings and the shape chart over them.
#include "game/selection/selection_scene.h"

#include "game/display/watch_buttons.h"
#include "game/selection/level_button.h"

#include <algorithm>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/ads/interstitial_manager.h"
#include "game/ads/video_add_unit.h"
#include "game/display/card_layout.h"
#include "game/display/notices.h"
#include "game/practice/practice_picker.h"
#include "game/selection/level_button.h"
#include "game/practice/practice_song.h"
#include "game/core/practice.h"
#include "engine/log.h"
#include "game/display/shape_chart.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"
#include "game/display/ui_motion.h"
#include "game/player/camera_rig.h"
#include "game/player/drag_zone.h"
#include "game/road/road_piece.h"
#include "game/progress/player_data.h"
#include "game/shell/level_select_sound_player.h"
#include "game/selection/level_selection_manager.h"
#include "game/selection/on_swipe_listener.h"
#include "game/selection/own_songs.h"
#include "game/selection/selection_sprites.h"
#include "game/selection/song_card_view.h"
#include "game/selection/song_catalogue.h"
#include "game/shell/scene_loader.h"
#include "game/shell/scene_names.h"
#include "game/shell/scene_navigator.h"
#include "game/shell/settings_controller.h"
#include "game/song/song_cache.h"

namespace glyph {
namespace {

using C = HudColors;
constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr float kModeStep = 150;  // the carousel's step
constexpr Vec2 kSongPanelSize{440, 560};
constexpr Vec2 kUprightPanel{448, 540};  // under the list on a phone held upright

// Builds a carousel card whose starting look follows from its x: the one at 0 is the centre card
// at full size, another starts at 0.7 of it. The same `unselected` scale goes to the listener, so
// the start agrees with later moves.
OnSwipeListener* ModeCard(World& w, Transform* carousel, LEVEL_OBSTACLES mode, float x, const char* sprite,
                          Event<SWIPE_DIRECTIONS>* swipes) {
  GameObject* card = UiNode(w, carousel, std::string(ToString(mode)), kCenter, {x, 0}, {140, 140});
  const Vec3 unselected{0.7f, 0.7f, 1};
  if (x != 0) card->transform().localScale = unselected;  // before the card records its starting scale
  AddImage(*card, sprite, mode == LEVEL_OBSTACLES::PANEL ? C::Cyan : C::Pink);  // the carousel takes the press
  Label(w, &card->transform(), "Name", std::string(ToString(mode)), kCenter, {0, -48}, {140, 30}, 20, C::Ink, true);
  auto* animator = card->AddComponent<Animator>();
  animator->AddState({"Idle", 1, true, {}});
  animator->AddState({"Selected", 1, true, {}});
  // One flag, Selected, drives both directions: set, it leads to the Selected state; unset, it
  // leads back to Idle.
  animator->AddTransition({"", "Selected", {{Animator::Condition::Mode::If, "Selected", 0}}, false, 1});
  animator->AddTransition({"Selected", "Idle", {{Animator::Condition::Mode::IfNot, "Selected", 0}}, false, 1});
  auto* listener = card->AddComponent<OnSwipeListener>();
  listener->obstacle_mode = mode;
  listener->MovingDistance = kModeStep;
  listener->Normal_Scale = {1, 1, 1};
  listener->UnSelected_Scale = unselected;
  listener->animator = animator;
  // Both cards get the same event, so a single swipe reaches the two of them and they move
  // together.
  listener->swipes = swipes;
  return listener;
}

}  // namespace

void BuildSelectionScene(World& w) {
  RegisterHudSprites();
  RegisterSelectionSprites();
  // Back on the song list, a practice is over: the game runs at its own speed again.
  ActivePractice().reset();
  Time::SetNormalSpeed(1);
  Time::SetTimeScale(1);
  // A paused run's audio comes back here, unless the interstitial shown on leaving it still holds it.
  AudioListener::SetPause(InterstitialManager::HoldsAudio());
  BuildCameraRig(*w.CreateObject("CameraRig"));
  LayFirstRoadPiece(w);

  // The player's own songs: found and charted now (or listed from their summaries), their music
  // rendered in the background.
  // The game makes the songs' folder, so a player finds where to put them.
  OwnSongLibrary& library = OwnSongLibrary::Get();
  std::error_code ec;
  std::filesystem::create_directories(OwnSongLibrary::Folder(), ec);
  library.Scan(OwnSongLibrary::Folder());
  library.SaveSummaries();  // what was charted now is listed unread at the next start
  library.RenderInBackground(DefaultSongCacheDir());

  GameObject* canvas = w.CreateObject("SelectionCanvas");
  GameCanvas(*canvas);
  Transform* top = &canvas->transform();
  AddImage(*UiStretch(w, top, "Shade"), kHudFlat, {0.01f, 0.01f, 0.05f, 0.6f});

  auto* screen = canvas->AddComponent<LevelSelectionManager>();
  auto* controls = canvas->AddComponent<SelectionControls>();
  controls->screen = screen;
  screen->travel = [](const std::string& scene) { TravelTo(scene); };  // through the loading scene
  screen->AddManager = canvas->AddComponent<VideoAddUnit>();
  screen->AddManager->testmode = SelectionVideoUnit::testmode;

  Text* title = Label(w, top, "Title", "GLYPH RUNNER", {0, 1}, {260, -44}, {480, 56}, 44, C::Ink, true, TextAnchor::MiddleLeft);
  screen->Header = UiNode(w, top, "Header", {0, 1}, {260, -88}, {480, 30});
  AddText(*screen->Header, "Choose a song", 22, C::Cyan, TextAnchor::MiddleLeft);
  Button* openSettings = PillButton(w, top, "SettingsButton", "SETTINGS", {1, 1}, {-300, -44}, {170, 48},
                                    {0.25f, 0.3f, 0.55f, 1});
  Button* openChart = PillButton(w, top, "ShapesButton", "SHAPES", {1, 1}, {-490, -44}, {170, 48},
                                 {0.16f, 0.42f, 0.52f, 1});
  GameObject* wallet = UiNode(w, top, "Currency", {1, 1}, {-110, -44}, {170, 48});
  // Upright: the title and the coins on the top line, the header and the two buttons under them
  // (tall enough for a finger), the list above the song's panel.
  const bool upright = IsPortraitScreen(w.backend().screenSize());
  PlaceUpright(*title->gameObject(), {{0, 1}, {180, -42}, {320, 50}, {0.5f, 0.5f}, 32});
  PlaceUpright(*screen->Header, {{0, 1}, {120, -102}, {200, 30}, {0.5f, 0.5f}, 20});
  PlaceUpright(*openChart->gameObject(), {{1, 1}, {-232, -102}, {134, 58}});
  PlaceUpright(*openSettings->gameObject(), {{1, 1}, {-84, -102}, {144, 58}});
  PlaceUpright(*wallet, {{1, 1}, {-90, -42}, {150, 48}});
  AddImage(*wallet, kHudPill, {0.1f, 0.11f, 0.22f, 0.95f});
  AddImage(*UiNode(w, &wallet->transform(), "Coin", kCenter, {-56, 0}, {34, 34}), kHudCoin, C::Gold);
  screen->CurrencyText = Label(w, &wallet->transform(), "Amount", "0", kCenter, {18, 0}, {110, 40}, 26, C::Gold, true);
  screen->CurrencyText->horizontalOverflow = TextOverflow::Shrink;  // a large balance stays right of the coin

  // The card list: the left of the screen.
  GameObject* listArea = UiNode(w, top, "SongList", {0, 0.5f}, {40 + kSongCardSize.x / 2, -10}, {kSongCardSize.x, 5 * 104.0f});
  AddImage(*listArea, kHudFlat, {0, 0, 0, 0.0f}, true);  // catches the wheel and the drag between cards
  constexpr int kUprightRows = 3;
  PlaceUpright(*listArea, {{0.5f, 1}, {0, -144}, {kUprightSongCardSize.x, kUprightRows * 104.0f}, {0.5f, 1}});
  auto* list = listArea->AddComponent<CardList>();
  if (upright) list->visibleRows = kUprightRows;  // the rows a screen shows are counted when it is built
  list->viewport = listArea->GetComponent<RectTransform>();
  controls->list = list;
  SaveData progress = PlayerData::Instance ? PlayerData::Instance->GameData : SaveData{};
  auto songs = std::make_shared<const std::vector<SongCard>>(SelectionSongs(progress));
  for (const SongCard& song : *songs) list->keys.push_back(song.key);
  list->makeCard = [&w, parent = &listArea->transform(), songs, list](size_t i) {
    return BuildSongCard(w, parent, (*songs)[i], static_cast<int>(i), list);
  };
  // The first window's cards and the game's own songs' (a handful, first in the list: their locks
  // and the unlock-all setting reach the save at the screen's start) now, so they start with the
  // screen; the player's songs' cards as they come into view.
  const auto ours = static_cast<size_t>(std::count_if(songs->begin(), songs->end(), [](const SongCard& c) { return !c.own; }));
  const size_t firstMade = std::min(songs->size(), std::max(ours, static_cast<size_t>(list->visibleRows)));
  for (size_t i = 0; i < firstMade; ++i) list->Card(i);

  // The selected song's panel: the right of the screen.
  GameObject* panel = UiNode(w, top, "SongPanel", {1, 0.5f}, {-250, -10}, kSongPanelSize);
  PlaceUpright(*panel, {{0.5f, 0}, {0, 16}, kUprightPanel, {0.5f, 0}});
  AddImage(*panel, kHudPanel, {0.06f, 0.07f, 0.15f, 0.88f});
  Transform* p = &panel->transform();
  screen->SongName = Label(w, p, "SongName", "", kCenter, {0, 236}, {420, 44}, 26, C::Ink, true);
  screen->SongName->horizontalOverflow = TextOverflow::Ellipsis;
  PlaceUpright(*screen->SongName->gameObject(), {kCenter, {0, 238}, {420, 44}});
  screen->SelectionAnimation = UiNode(w, p, "SelectionAnimation", kCenter, {0, 204}, {300, 6});
  PlaceUpright(*screen->SelectionAnimation, {kCenter, {0, 210}, {300, 6}});
  AddImage(*screen->SelectionAnimation, kHudPill, C::Pink);
  screen->SelectionAnimation->SetActive(false);

  GameObject* carousel = UiNode(w, p, "ModeCarousel", kCenter, {0, 70}, {420, 190});
  PlaceUpright(*carousel, {kCenter, {0, 116}, {420, 190}, {0.5f, 0.5f}, 0, 0.9f});
  AddImage(*carousel, kHudFlat, {0, 0, 0, 0.0f}, true);  // the swipe zone: the carousel only
  carousel->AddComponent<DragZone>()->min_distance = 40;
  screen->carouselNudge = carousel->AddComponent<Nudge>();
  controls->carousel = carousel->GetComponent<RectTransform>();
  Event<SWIPE_DIRECTIONS>* swipes = &DragZone::OnSwipe;
  OnSwipeListener* panelCard = ModeCard(w, &carousel->transform(), LEVEL_OBSTACLES::PANEL, 0, kModePanelSprite, swipes);
  OnSwipeListener* patternCard = ModeCard(w, &carousel->transform(), LEVEL_OBSTACLES::PATTERN, kModeStep, kModePatternSprite, swipes);
  screen->SwiperListeners = {panelCard, patternCard};
  // The two mode buttons under the carousel move it as a swipe does.
  screen->PanelObstaclesBtn = PillButton(w, p, "PanelMode", "PANEL", kCenter, {-80, -42}, {140, 34}, {0.16f, 0.45f, 0.6f, 1});
  screen->PanelObstaclesBtn->onClick.Add([controls] { controls->SwipeMode(SWIPE_DIRECTIONS::RIGHT); });
  screen->PatternObstacleBtn = PillButton(w, p, "PatternMode", "PATTERN", kCenter, {80, -42}, {140, 34}, {0.6f, 0.2f, 0.42f, 1});
  screen->PatternObstacleBtn->onClick.Add([controls] { controls->SwipeMode(SWIPE_DIRECTIONS::LEFT); });
  screen->PatternObstacleBtn->interactable = false;
  screen->modeControls = {carousel, screen->PanelObstaclesBtn->gameObject(), screen->PatternObstacleBtn->gameObject()};
  PlaceUpright(*screen->PanelObstaclesBtn->gameObject(), {kCenter, {-80, 0}, {150, 58}});
  PlaceUpright(*screen->PatternObstacleBtn->gameObject(), {kCenter, {80, 0}, {150, 58}});
  screen->obstacleInstructions = UiNode(w, p, "PatternHint", kCenter, {0, -84}, {420, 26});
  PlaceUpright(*screen->obstacleInstructions, {kCenter, {0, -50}, {420, 26}});
  AddText(*screen->obstacleInstructions, "Clear it PERFECT to unlock PATTERN mode", 17, C::Dim);
  screen->obstacleInstructions->AddComponent<PopIn>()->from = 1.3f;
  screen->obstacleInstructions->SetActive(false);
  screen->modeNotice = UiNode(w, p, "ModeNotice", kCenter, {0, -84}, {420, 30});
  PlaceUpright(*screen->modeNotice, {kCenter, {0, -50}, {420, 30}});
  AddImage(*screen->modeNotice, kHudPill, {0.95f, 0.3f, 0.6f, 0.9f});
  AddText(*screen->modeNotice, "New: swipe or press Right for PATTERN mode", 15, C::Ink, TextAnchor::MiddleCenter, true);
  screen->modeNotice->SetActive(false);

  // The actions: one shows at a time.
  Button* buy = PillButton(w, p, "Buy", "BUY", kCenter, {0, -150}, {280, 64}, C::Gold, kHudCoin);
  buy->onClick.Add([screen] { screen->PurchaseSong(); });
  screen->PurchaseButtton = buy->gameObject();
  screen->PriceText = Label(w, &buy->gameObject()->transform(), "Price", "", kCenter, {94, 0}, {80, 40}, 26, C::Card, true);
  PlaceUpright(*buy->gameObject(), {kCenter, {0, -108}, {280, 64}});
  screen->BuyNote = Label(w, p, "BuyNote", "", kCenter, {0, -206}, {400, 26}, 18, C::Gold, true);
  PlaceUpright(*screen->BuyNote->gameObject(), {kCenter, {0, -158}, {400, 26}});
  screen->BuyNote->gameObject()->AddComponent<PopIn>()->from = 1.3f;
  screen->BuyNote->gameObject()->SetActive(false);
  // Where the carousel stands for a song that can be played (a file that cannot has no modes).
  screen->ReasonText = Label(w, p, "Reason", "", kCenter, {0, 40}, {LevelSelectionManager::kReasonWidth, 280}, 16, C::Ink);
  screen->ReasonText->gameObject()->SetActive(false);
  Button* video = PillButton(w, p, "WatchVideo", "WATCH VIDEO", kCenter, {0, -150}, {340, 64}, C::Pink, kHudPlay);
  video->onClick.Add([screen] { screen->CallAdd(); });
  screen->WatchVideoButton = video->gameObject();
  screen->VideoButtonComponent = video;
  // PLAY and PRACTICE side by side, in the row the other actions take alone; PLAY moves to the
  // row's middle for a song offering no practice (ShowPractice).
  const std::vector<ButtonSlot> actions = ButtonRow(kSongPanelSize, 2, -150, 64);
  screen->PlayBeside = actions[0].centre;
  screen->PlayAlone = ButtonRow(kSongPanelSize, 1, -150, 64)[0].centre;
  Button* play = PillButton(w, p, "Play", "PLAY", kCenter, actions[0].centre, actions[0].size, C::Green, kHudPlay);
  play->onClick.Add([screen] { screen->GoToLevel(); });
  screen->PlayLevelButton = play->gameObject();
  Button* practise = PillButton(w, p, "Practice", "PRACTICE", kCenter, actions.back().centre, actions.back().size,
                                {0.45f, 0.3f, 0.7f, 1});
  practise->onClick.Add([screen] { screen->PracticeLevel(); });
  screen->PracticeLevelButton = practise->gameObject();
  // Under PLAY: the song and mode's last and best runs kept, to watch again (then back here).
  auto* watch = panel->AddComponent<WatchButtons>();
  const Vec2 watchRow[2] = {{-102, -222}, {102, -222}};
  const char* const names[2] = {"WatchLast", "WatchBest"};
  const char* const captions[2] = {"WATCH LAST", "WATCH BEST"};
  for (int i = 0; i < 2; ++i) {
    Button* b = PillButton(w, p, names[i], captions[i], kCenter, watchRow[i], {196, 48}, {0.45f, 0.38f, 0.95f, 1});
    b->gameObject()->SetActive(false);
    (i == 0 ? watch->last : watch->best) = b;
  }
  watch->returnScene = std::string(kLevelSelectScene);
  watch->subject = [screen] {
    const LevelButton* card = screen->Selected();
    return std::pair{card ? card->level_id : std::string(), screen->ObstacleType()};
  };
  GameObject* playObject = play->gameObject();
  watch->allowed = [playObject] { return playObject->activeSelf(); };
  PlaceUpright(*video->gameObject(), {kCenter, {0, -108}, {340, 64}});
  const std::vector<ButtonSlot> uprightActions = ButtonRow(kUprightPanel, 2, -108, 64);
  PlaceUpright(*play->gameObject(), {kCenter, uprightActions[0].centre, uprightActions[0].size});
  PlaceUpright(*practise->gameObject(), {kCenter, uprightActions[1].centre, uprightActions[1].size});
  for (int i = 0; i < 2; ++i)
    PlaceUpright(*(i == 0 ? watch->last : watch->best)->gameObject(), {kCenter, {i == 0 ? -102.0f : 102.0f, -204}, {196, 58}});

  GameObject* preview = w.CreateObject("PreviewPlayer", top);
  auto* previewSource = preview->AddComponent<AudioSource>();
  previewSource->loop = true;
  screen->Sound_Player = preview->AddComponent<LevelSelectSoundPlayer>();
  screen->Sound_Player->myAudioSource = previewSource;

  Label(w, top, "Hint",
        "Up / Down: choose     Left / Right: mode     Space: play, buy or watch     wheel or drag: scroll     H: shapes     Esc: quit",
        {0.5f, 0}, {0, 26}, {1240, 24}, 17, C::Dim)->gameObject()->AddComponent<KeyHintLine>();
  // The settings panel over everything, opened from the top bar.
  controls->settings = BuildSettingsPanel(w, top, true);
  SettingsController* settings = controls->settings;
  openSettings->onClick.Add([settings] { settings->OpenSettingsPanel(); });
  // The chart of the shapes over the screen, opened from the top bar or with H.
  ShapeChart* chart = BuildShapeChart(w, top);
  controls->chart = chart;
  openChart->onClick.Add([chart] { chart->Open(); });
  // PRACTICE's picker: its START plays the selected song as PLAY does, as a practice.
  PracticePicker* picker = PracticePicker::Build(w, top);
  controls->picker = picker;
  screen->openPractice = [screen, picker] {
    LevelButton* card = screen->Selected();
    auto song = card ? ResolveSong(card->level_id) : Result<const SongEntry*>(MakeError("no song"));
    if (!song) return;
    if (Status opened = picker->Open(**song); !opened) Log::Warning("No practice of " + card->level_id + ": " + opened.message());
  };
  picker->onStart = [screen](const PracticeSettings& chosen) {
    LevelButton* card = screen->Selected();
    auto song = card ? ResolveSong(card->level_id) : Result<const SongEntry*>(MakeError("no song"));
    if (!song) return;
    auto practice = ResolvePractice(**song, chosen);
    if (!practice) {
      Log::Warning("No practice of " + card->level_id + ": " + practice.message());
      return;
    }
    ActivePractice() = *practice;
    screen->GoToLevel();
  };
  list->inputBlocked = [controls] { return controls->OverlayOpen(); };
  // A song whose level cannot be played came back here from the loading scene: the card says why.
  NoticeCard* refused = NoticeCard::Build(w, top, "This song cannot be played");
  // Escape on the list asks before the game closes, as desktop games do.
  controls->quitCard = NoticeCard::Build(w, top, "Quit Glyph Runner?", "Escape or Enter: quit   ·   any other key or a click: stay");
  controls->quitCard->onConfirm = [] { Application::Quit(); };
  if (!SceneLoader::Refusal.empty()) {
    refused->Show(SceneLoader::Refusal);
    SceneLoader::Refusal.clear();
  }
}

// Sets only a name and a build function; no preparation step is given, so the scanning of songs
// happens inside the build.
SceneDefinition SelectionSceneDefinition() {
  SceneDefinition scene;
  scene.name = std::string(kSelectionScene);
  scene.build = BuildSelectionScene;
  return scene;
}

}  // namespace glyph

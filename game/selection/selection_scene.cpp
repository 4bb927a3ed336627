// selection_scene.cpp: the selection screen's layout, its card list, keys and scene change.
#include "game/selection/selection_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/folders.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/ads/interstitial_manager.h"
#include "game/ads/video_add_unit.h"
#include "game/display/display_player_rank.h"
#include "game/display/notices.h"
#include "game/display/shape_chart.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/ui_kit.h"
#include "game/player/camera_rig.h"
#include "game/player/drag_zone.h"
#include "game/road/road_piece.h"
#include "game/road/rotation.h"
#include "game/progress/player_data.h"
#include "game/selection/level_button.h"
#include "game/shell/level_select_sound_player.h"
#include "game/selection/level_selection_manager.h"
#include "game/selection/on_swipe_listener.h"
#include "game/selection/own_songs.h"
#include "game/selection/selection_sprites.h"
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
constexpr Vec2 kCardSize{700, 94};
constexpr float kModeStep = 150;  // the carousel's step

Color DifficultyColor(DIFFICULTY_TAG d) {
  switch (d) {
    case DIFFICULTY_TAG::EASY: return C::Green;
    case DIFFICULTY_TAG::MEDIUM: return C::Orange;
    case DIFFICULTY_TAG::HARD: return C::Red;
  }
  return C::Dim;
}

GameObject* DifficultyTag(World& w, Transform* card, DIFFICULTY_TAG d) {
  GameObject* pill = UiNode(w, card, std::string(ToString(d)) + "_TAG", kCenter, {-198, -22}, {104, 24});
  AddImage(*pill, kHudPill, DifficultyColor(d));
  Label(w, &pill->transform(), "Text", std::string(ToString(d)), kCenter, {0, 0}, {104, 24}, 14, C::Card, true);
  return pill;
}

LevelButton* BuildCard(World& w, Transform* parent, const SongCard& song, int index, CardList* list) {
  GameObject* card = UiNode(w, parent, "Card" + std::to_string(index + 1), {0.5f, 1}, {0, 0}, kCardSize);
  auto* b = card->AddComponent<LevelButton>();
  b->MyButtonImage = AddImage(*card, kCardSprite, Color::White(), true);
  b->ThisButton = card->AddComponent<Button>();
  b->ThisButton->targetGraphic = b->MyButtonImage;
  b->ThisButton->onClick.Add([b, list] {
    if (!list->dragged()) b->OnIconPress();
  });
  Transform* c = &card->transform();

  b->level_id = song.key;
  b->song_name = song.title;
  b->artist_name = song.artist;
  b->scene_name = song.entry ? song.entry->scene : std::string();
  b->unlock_price = song.price;
  b->isUnlockedByVideo = song.entry && song.entry->lock == LEVEL_BUTTON_STATUS::VIDEO_LOCKED;
  b->Difficulty = song.difficulty;
  b->song_file = song.key;
  b->own_song = song.own.has_value();
  b->unreadable = song.error;
  if (song.entry) {
    std::filesystem::path midi = song.entry->midiFile;
    b->preview_song = b->own_song ? midi : Folders::StreamingAssetsPath() / midi;
  }
  b->SelectedSprite = {kCardSelectedSprite};
  b->UnSelectedSprtite = {kCardSprite};
  b->SelectedPlaySprite = {kPlaySelectedSprite};
  b->UnSelectedPlaySprite = {kPlaySprite};
  b->SelectedDiscSprite = {kDiscSelectedSprite};
  b->UnSelectedDiscSprite = {kDiscSprite};
  b->Btn_Locked_Currency = {kLockCoinSprite};
  b->Btn_Locked_Currency_Selected = {kLockCoinSelectedSprite};
  b->Btn_Locked_Video = {kLockVideoSprite};
  b->Btn_Locked_Video_Selected = {kLockVideoSelectedSprite};

  b->Disc = UiNode(w, c, "Disc", kCenter, {-300, 0}, {74, 74});
  b->DiscImage = AddImage(*b->Disc, kDiscSprite, Color::White());
  auto* spin = b->Disc->AddComponent<Rotation>();
  spin->zAxis = true;
  spin->speed = -120;
  b->SongNameText = Label(w, c, "Title", song.title, kCenter, {10, 14}, {520, 36}, 24, C::Ink, true, TextAnchor::MiddleLeft);
  b->ArtistNameText = Label(w, c, "Artist", song.artist, kCenter, {-70, -22}, {140, 24}, 16, C::Dim, false,
                            TextAnchor::MiddleLeft);
  b->EASY_TAG = DifficultyTag(w, c, DIFFICULTY_TAG::EASY);
  b->MEDIUM_TAG = DifficultyTag(w, c, DIFFICULTY_TAG::MEDIUM);
  b->HARD_TAG = DifficultyTag(w, c, DIFFICULTY_TAG::HARD);
  b->StatusText = Label(w, c, "Status", "", kCenter, {5, -22}, {290, 22}, 14, C::Gold, false, TextAnchor::MiddleLeft);

  GameObject* starRow = UiNode(w, c, "Stars", kCenter, {210, -20}, {120, 30});
  b->Stars_manager = starRow->AddComponent<DisplayLevelStars>();
  for (int s = 0; s < 3; ++s) {
    GameObject* slot = UiNode(w, &starRow->transform(), "StarSlot", kCenter, {-36.0f + 36.0f * s, 0}, {28, 28});
    AddImage(*slot, kHudStarSlot, {1, 1, 1, 0.3f});
    GameObject* star = UiNode(w, &slot->transform(), "Star", kCenter, {0, 0}, {28, 28});
    AddImage(*star, kHudStar, C::Gold);
    b->Stars_manager->Stars.push_back(star);
  }
  GameObject* icon = UiNode(w, c, "Icon", kCenter, {305, 9}, {58, 58});
  b->Icon = AddImage(*icon, song.error.empty() ? kPlaySprite : kUnreadableSprite, Color::White());
  b->Price = UiNode(w, c, "Price", kCenter, {305, -31}, {76, 22});  // clear of the selected card's rim
  AddImage(*b->Price, kHudPill, C::Gold);
  b->PriceText = Label(w, &b->Price->transform(), "Text", std::to_string(song.price), kCenter, {0, 0}, {76, 22}, 15,
                       C::Card, true);
  if (!song.error.empty()) {  // an unreadable file keeps its mark instead of the play icon
    b->SelectedPlaySprite = b->UnSelectedPlaySprite = {kUnreadableSprite};
  }
  return b;
}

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
  animator->AddTransition({"", "Selected", {{Animator::Condition::Mode::If, "Selected", 0}}, false, 1});
  animator->AddTransition({"Selected", "Idle", {{Animator::Condition::Mode::IfNot, "Selected", 0}}, false, 1});
  auto* listener = card->AddComponent<OnSwipeListener>();
  listener->obstacle_mode = mode;
  listener->MovingDistance = kModeStep;
  listener->Normal_Scale = {1, 1, 1};
  listener->UnSelected_Scale = unselected;
  listener->animator = animator;
  listener->swipes = swipes;
  return listener;
}

}  // namespace

// ---- the card list -------------------------------------------------------------------------------

void CardList::Start() {}

int CardList::SelectedIndex() const {
  for (size_t i = 0; i < cards.size(); ++i)
    if (cards[i]->IsSelected()) return static_cast<int>(i);
  return -1;
}

void CardList::ScrollTo(int first) {
  const int most = std::max(0, static_cast<int>(cards.size()) - visibleRows);
  first = std::clamp(first, 0, most);
  if (first == first_) return;
  first_ = first;
  Layout();
}

void CardList::EnsureVisible(int index) {
  if (index < first_) ScrollTo(index);
  else if (index >= first_ + visibleRows) ScrollTo(index - visibleRows + 1);
}

void CardList::SelectNext(int step) {
  if (cards.empty()) return;
  const int count = static_cast<int>(cards.size());
  const int now = SelectedIndex();
  const int next = now < 0 ? 0 : ((now + step) % count + count) % count;
  cards[static_cast<size_t>(next)]->SelectThis();
  EnsureVisible(next);
}

void CardList::Layout() {
  for (size_t i = 0; i < cards.size(); ++i) {
    const int slot = static_cast<int>(i) - first_;
    GameObject* card = cards[i]->gameObject();
    card->SetActive(slot >= 0 && slot < visibleRows);
    if (auto* rect = card->GetComponent<RectTransform>())
      rect->anchoredPosition = {0, -kCardSize.y / 2 - rowHeight * static_cast<float>(slot)};
  }
}

void CardList::Update() {
  // The first layout waits for the first frame's Update: every card has started by then, the
  // ones that will be hidden too.
  if (!laidOut_) {
    laidOut_ = true;
    Layout();
  }
  if (!viewport || cards.empty()) return;
  if (inputBlocked && inputBlocked()) {
    pressedInside_ = dragging_ = false;
    return;
  }
  const Vec2 pointer = Input::mousePosition();
  const bool inside = RectTransformUtility::RectangleContainsScreenPoint(viewport, pointer);
  // The wheel: one card a notch, away from the player shows the earlier cards.
  const float wheel = Input::mouseScrollDelta();
  if (wheel != 0 && inside) ScrollTo(first_ - static_cast<int>(std::lround(wheel)));
  // A drag on the list moves it by whole cards; a short press stays a tap on its card.
  if (Input::GetMouseButtonDown(0)) {
    pressedInside_ = inside;
    dragging_ = false;
    pressY_ = pointer.y;
    pressFirst_ = first_;
  }
  if (pressedInside_ && Input::GetMouseButton(0)) {
    const Rect screen = viewport->ScreenRect();
    const float rowPixels = rowHeight * screen.h / std::max(1.0f, viewport->sizeDelta.y);
    const float dy = pointer.y - pressY_;
    if (std::fabs(dy) > rowPixels * 0.3f) dragging_ = true;
    if (dragging_) ScrollTo(pressFirst_ - static_cast<int>(std::lround(dy / rowPixels)));
  }
  if (Input::GetMouseButtonUp(0)) pressedInside_ = dragging_ = false;
}

// ---- keys and the mode carousel ----------------------------------------------------------------------

void SelectionControls::OpenModeSelectOnce() {
  if (modeOpened_ || !screen) return;
  modeOpened_ = true;
  screen->OpenModeSelect();
}

void SelectionControls::SwipeMode(SWIPE_DIRECTIONS direction) {
  OpenModeSelectOnce();
  DragZone::OnSwipe.Raise(direction);
}

bool SelectionControls::OverlayOpen() const {
  return NoticeCard::AnyShowing() || (settings && settings->isOpen()) || (chart && chart->isOpen());
}

void SelectionControls::Update() {
  if (!screen || !list) return;
  if (NoticeCard::AnyShowing()) return;  // why a song could not be played: the card has the keys
  // The settings panel lies over the screen: its keys are its own until it closes.
  if (settings && settings->isOpen()) {
    if (Input::GetKeyDown(KeyCode::Escape)) settings->CloseSettings();
    return;
  }
  // So does the shape chart: H or Escape close it (H opens it).
  if (chart && chart->HandleKeys(true)) return;
  // A press on the carousel opens the mode selection; its swipe is judged when the press ends.
  if (carousel && Input::GetMouseButtonDown(0) &&
      RectTransformUtility::RectangleContainsScreenPoint(carousel, Input::mousePosition()))
    OpenModeSelectOnce();
  if (Input::GetKeyDown(KeyCode::Down)) list->SelectNext(1);
  if (Input::GetKeyDown(KeyCode::Up)) list->SelectNext(-1);
  if (Input::GetKeyDown(KeyCode::Right)) SwipeMode(SWIPE_DIRECTIONS::LEFT);  // the card on the right comes to the centre
  if (Input::GetKeyDown(KeyCode::Left)) SwipeMode(SWIPE_DIRECTIONS::RIGHT);
  if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)) {
    LevelButton* card = screen->Selected();
    if (!card) {
      list->SelectNext(0);
    } else if (card->unreadable.empty()) {
      switch (card->Button_status) {
        case LEVEL_BUTTON_STATUS::UNLOCKED: screen->GoToLevel(); break;
        case LEVEL_BUTTON_STATUS::CURRENCY_LOCKED: screen->PurchaseSong(); break;
        case LEVEL_BUTTON_STATUS::VIDEO_LOCKED: screen->CallAdd(); break;
      }
    }
  }
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
  // The developer's checks of the services (F11 is the window's fullscreen switch).
  if (Input::GetKeyDown(KeyCode::F12)) TravelTo(std::string(kAnalyticsSampleScene));
  if (Input::GetKeyDown(KeyCode::F10)) TravelTo(std::string(kAdSampleScene));
}

// ---- the scene ------------------------------------------------------------------------------------

void BuildSelectionScene(World& w) {
  RegisterHudSprites();
  RegisterSelectionSprites();
  Time::SetTimeScale(1);
  // A paused run's audio comes back here, unless the interstitial shown on leaving it still holds it.
  AudioListener::SetPause(InterstitialManager::HoldsAudio());
  BuildCameraRig(*w.CreateObject("CameraRig"));
  LayFirstRoadPiece(w);

  // The player's own songs: found and charted now, their music rendered in the background.
  // The game makes the songs' folder, so a player finds where to put them.
  OwnSongLibrary& library = OwnSongLibrary::Get();
  std::error_code ec;
  std::filesystem::create_directories(OwnSongLibrary::Folder(), ec);
  library.Scan(OwnSongLibrary::Folder());
  library.RenderInBackground(DefaultSongCacheDir());

  GameObject* canvas = w.CreateObject("SelectionCanvas");
  canvas->AddComponent<Canvas>();
  Transform* top = &canvas->transform();
  AddImage(*UiStretch(w, top, "Shade"), kHudFlat, {0.01f, 0.01f, 0.05f, 0.6f});

  auto* screen = canvas->AddComponent<LevelSelectionManager>();
  auto* controls = canvas->AddComponent<SelectionControls>();
  controls->screen = screen;
  screen->travel = [](const std::string& scene) { TravelTo(scene); };  // through the loading scene
  screen->AddManager = canvas->AddComponent<VideoAddUnit>();
  screen->AddManager->testmode = SelectionVideoUnit::testmode;

  Label(w, top, "Title", "GLYPH RUNNER", {0, 1}, {260, -44}, {480, 56}, 44, C::Ink, true, TextAnchor::MiddleLeft);
  screen->Header = UiNode(w, top, "Header", {0, 1}, {260, -88}, {480, 30});
  AddText(*screen->Header, "Choose a song", 22, C::Cyan, TextAnchor::MiddleLeft);
  Button* openSettings = PillButton(w, top, "SettingsButton", "SETTINGS", {1, 1}, {-300, -44}, {170, 48},
                                    {0.25f, 0.3f, 0.55f, 1});
  Button* openChart = PillButton(w, top, "ShapesButton", "SHAPES", {1, 1}, {-490, -44}, {170, 48},
                                 {0.16f, 0.42f, 0.52f, 1});
  GameObject* wallet = UiNode(w, top, "Currency", {1, 1}, {-110, -44}, {170, 48});
  AddImage(*wallet, kHudPill, {0.1f, 0.11f, 0.22f, 0.95f});
  AddImage(*UiNode(w, &wallet->transform(), "Coin", kCenter, {-56, 0}, {34, 34}), kHudCoin, C::Gold);
  screen->CurrencyText = Label(w, &wallet->transform(), "Amount", "0", kCenter, {18, 0}, {110, 40}, 26, C::Gold, true);

  // The card list: the left of the screen.
  GameObject* listArea = UiNode(w, top, "SongList", {0, 0.5f}, {40 + kCardSize.x / 2, -10}, {kCardSize.x, 5 * 104.0f});
  AddImage(*listArea, kHudFlat, {0, 0, 0, 0.0f}, true);  // catches the wheel and the drag between cards
  auto* list = listArea->AddComponent<CardList>();
  list->viewport = listArea->GetComponent<RectTransform>();
  controls->list = list;
  SaveData progress = PlayerData::Instance ? PlayerData::Instance->GameData : SaveData{};
  const std::vector<SongCard> songs = SelectionSongs(progress);
  for (size_t i = 0; i < songs.size(); ++i)
    list->cards.push_back(BuildCard(w, &listArea->transform(), songs[i], static_cast<int>(i), list));

  // The selected song's panel: the right of the screen.
  GameObject* panel = UiNode(w, top, "SongPanel", {1, 0.5f}, {-250, -10}, {440, 560});
  AddImage(*panel, kHudPanel, {0.06f, 0.07f, 0.15f, 0.88f});
  Transform* p = &panel->transform();
  screen->SongName = Label(w, p, "SongName", "", kCenter, {0, 236}, {420, 44}, 26, C::Ink, true);
  screen->SelectionAnimation = UiNode(w, p, "SelectionAnimation", kCenter, {0, 204}, {300, 6});
  AddImage(*screen->SelectionAnimation, kHudPill, C::Pink);
  screen->SelectionAnimation->SetActive(false);

  GameObject* carousel = UiNode(w, p, "ModeCarousel", kCenter, {0, 70}, {420, 190});
  AddImage(*carousel, kHudFlat, {0, 0, 0, 0.0f}, true);  // the swipe zone: the carousel only
  carousel->AddComponent<DragZone>()->min_distance = 40;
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
  screen->obstacleInstructions = UiNode(w, p, "PatternHint", kCenter, {0, -84}, {420, 26});
  AddText(*screen->obstacleInstructions, "Clear it PERFECT to unlock PATTERN mode", 17, C::Dim);
  screen->obstacleInstructions->SetActive(false);
  screen->modeNotice = UiNode(w, p, "ModeNotice", kCenter, {0, -84}, {420, 30});
  AddImage(*screen->modeNotice, kHudPill, {0.95f, 0.3f, 0.6f, 0.9f});
  AddText(*screen->modeNotice, "New: swipe or press Right for PATTERN mode", 15, C::Ink, TextAnchor::MiddleCenter, true);
  screen->modeNotice->SetActive(false);

  // The actions: one shows at a time.
  Button* buy = PillButton(w, p, "Buy", "BUY", kCenter, {0, -150}, {280, 64}, C::Gold, kHudCoin);
  buy->onClick.Add([screen] { screen->PurchaseSong(); });
  screen->PurchaseButtton = buy->gameObject();
  screen->PriceText = Label(w, &buy->gameObject()->transform(), "Price", "", kCenter, {94, 0}, {80, 40}, 26, C::Card, true);
  Button* video = PillButton(w, p, "WatchVideo", "WATCH VIDEO", kCenter, {0, -150}, {340, 64}, C::Pink, kHudPlay);
  video->onClick.Add([screen] { screen->CallAdd(); });
  screen->WatchVideoButton = video->gameObject();
  screen->VideoButtonComponent = video;
  Button* play = PillButton(w, p, "Play", "PLAY", kCenter, {0, -150}, {240, 64}, C::Green, kHudPlay);
  play->onClick.Add([screen] { screen->GoToLevel(); });
  screen->PlayLevelButton = play->gameObject();

  GameObject* preview = w.CreateObject("PreviewPlayer", top);
  auto* previewSource = preview->AddComponent<AudioSource>();
  previewSource->loop = true;
  screen->Sound_Player = preview->AddComponent<LevelSelectSoundPlayer>();
  screen->Sound_Player->myAudioSource = previewSource;

  Label(w, top, "Hint",
        "Up / Down: choose     Left / Right: mode     Space: play, buy or watch     wheel or drag: scroll     H: shapes     Esc: quit",
        {0.5f, 0}, {0, 26}, {1240, 24}, 17, C::Dim);
  // The settings panel over everything, opened from the top bar.
  controls->settings = BuildSettingsPanel(w, top, true);
  SettingsController* settings = controls->settings;
  openSettings->onClick.Add([settings] { settings->OpenSettingsPanel(); });
  // The chart of the shapes over the screen, opened from the top bar or with H.
  ShapeChart* chart = BuildShapeChart(w, top);
  controls->chart = chart;
  openChart->onClick.Add([chart] { chart->Open(); });
  list->inputBlocked = [controls] { return controls->OverlayOpen(); };
  // A song whose level cannot be played came back here from the loading scene: the card says why.
  NoticeCard* refused = NoticeCard::Build(w, top, "This song cannot be played");
  if (!SceneLoader::Refusal.empty()) {
    refused->Show(SceneLoader::Refusal);
    SceneLoader::Refusal.clear();
  }
}

SceneDefinition SelectionSceneDefinition() {
  SceneDefinition scene;
  scene.name = std::string(kSelectionScene);
  scene.build = BuildSelectionScene;
  return scene;
}

}  // namespace glyph

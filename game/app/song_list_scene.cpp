// song_list_scene.cpp: the song list's layout, keys and background load.
#include "game/app/song_list_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/pictures/hud_sprites.h"
#include "game/display/ui_kit.h"
#include "game/level/level_customization_manager.h"
#include "game/player/camera_rig.h"
#include "game/road/road_piece.h"
#include "game/progress/player_data.h"
#include "game/shell/scene_navigator.h"
#include "game/shell/settings_controller.h"

namespace glyph {
namespace {

using C = HudColors;
constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr float kRowGap = 138;
constexpr int kVisibleRows = 4;  // more songs scroll with the selection
constexpr Vec2 kCardSize{860, 118};
constexpr Color kCardIdle{0.07f, 0.08f, 0.16f, 0.92f};
constexpr Color kCardSelected{0.12f, 0.14f, 0.30f, 0.97f};

Color DifficultyColor(DIFFICULTY_TAG d) {
  switch (d) {
    case DIFFICULTY_TAG::EASY: return C::Green;
    case DIFFICULTY_TAG::MEDIUM: return C::Orange;
    case DIFFICULTY_TAG::HARD: return C::Red;
  }
  // Reached only by a value outside the three named difficulties.
  return C::Dim;
}

// A missing PlayerData and a rank of NONE give the same text, so combo and score are read only for
// a song that has a rank.
std::string BestLine(const SongEntry& song) {
  PlayerData* data = PlayerData::Instance;
  if (!data || data->GetLevelBestRank(song.key) == RANK::NONE) return "not cleared yet";
  return "best " + std::string(ToString(data->GetLevelBestRank(song.key))) + "   combo " +
         std::to_string(data->GetLevelBestComobo(song.key)) + "   score " +
         std::to_string(data->GetLevelBestScore(song.key));
}

}  // namespace

void WriteSongChoice(const SongEntry& song, LEVEL_OBSTACLES mode) {
  LevelCustomizationManager* carrier = LevelCustomizationManager::Instance;
  if (!carrier) {
    Log::Warning("No level customization instance: the song's choice is not carried");
    return;
  }
  carrier->SetSongName(song.displayName);
  carrier->SetDifficulty(song.difficulty);
  carrier->SetObstacleType(mode);
}

// PANEL needs no lookup, so it stays available even without a PlayerData instance, while PATTERN
// then counts as locked.
bool ModeAvailable(const SongEntry& song, LEVEL_OBSTACLES mode) {
  if (mode == LEVEL_OBSTACLES::PANEL) return true;
  return PlayerData::Instance && PlayerData::Instance->GetPatternObstacleUnlocked(song.key);
}

void SongListController::Start() {
  // Time scale and listener pause are set through static calls rather than held by this scene, so
  // both are put to running values whatever they were before.
  Time::SetTimeScale(1);
  AudioListener::SetPause(false);
  Refresh();
}

void SongListController::Play(int index) {
  // Clicks and number keys both arrive here; once loading_ is set they are all ignored, so a
  // double click cannot start a second trip.
  if (loading_ || index < 0 || index >= static_cast<int>(rows.size())) return;
  selected = index;
  Row& row = rows[static_cast<size_t>(index)];
  // A locked song still becomes the selected row, and Refresh moves the highlight to it, but
  // loading_ stays false so the list keeps working.
  if (!PlayerData::Instance || !PlayerData::Instance->IsLevelRegistered(row.song->key)) {
    if (status) status->text = row.song->displayName + " is locked";
    Refresh();
    return;
  }
  if (!ModeAvailable(*row.song, row.mode)) row.mode = LEVEL_OBSTACLES::PANEL;
  // The choice goes into the carrier before TravelTo, because the game scene reads it from there.
  WriteSongChoice(*row.song, row.mode);
  // Set before the final Refresh, which then greys out the play and mode buttons of every row.
  loading_ = true;
  TravelTo(row.song->scene);  // the loading scene prepares the song's music with a bar
  Refresh();
}

void SongListController::ToggleMode(int index) {
  if (loading_ || index < 0 || index >= static_cast<int>(rows.size())) return;
  Row& row = rows[static_cast<size_t>(index)];
  LEVEL_OBSTACLES next = row.mode == LEVEL_OBSTACLES::PANEL ? LEVEL_OBSTACLES::PATTERN : LEVEL_OBSTACLES::PANEL;
  // With PATTERN locked a row on PANEL stays as it is; going back to PANEL always succeeds.
  if (ModeAvailable(*row.song, next)) row.mode = next;
  Refresh();
}

void SongListController::Refresh() {
  const int count = static_cast<int>(rows.size());
  // Scrolls as little as needed to keep the selected row among the four shown. With 6 songs and
  // row 5 selected both bounds are 2, so rows 2 to 5 show; moving up to row 1 gives bounds 0 and
  // 1, so the window starts at 1. The lower bound stays at or below the upper one, as std::clamp
  // requires, only while selected is a valid index (or 0 for an empty list).
  firstShown_ = std::clamp(firstShown_, std::max(0, selected - kVisibleRows + 1), std::min(selected, std::max(0, count - kVisibleRows)));
  const int shown = std::min(count, kVisibleRows);
  // Centres the visible rows around y = -20: four rows give 138 * 3 / 2 - 20 = 187, so the slots
  // sit at 187, 49, -89 and -227.
  const float top = kRowGap * (static_cast<float>(shown) - 1) / 2 - 20;
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    const int slot = static_cast<int>(i) - firstShown_;
    if (row.card) {
      row.card->gameObject()->SetActive(slot >= 0 && slot < kVisibleRows);
      if (auto* rect = row.card->gameObject()->GetComponent<RectTransform>())
        rect->anchoredPosition = {0, top - kRowGap * static_cast<float>(slot)};
    }
    const bool chosen = static_cast<int>(i) == selected;
    if (row.card) row.card->color = chosen ? kCardSelected : kCardIdle;
    const bool pattern = ModeAvailable(*row.song, LEVEL_OBSTACLES::PATTERN);
    if (row.modeText) row.modeText->text = pattern ? std::string(ToString(row.mode)) : "PANEL";
    if (row.modeNote) row.modeNote->text = pattern ? "MODE" : "PATTERN: clear PERFECT";
    if (row.modeButton) row.modeButton->interactable = pattern && !loading_;
    if (row.play) row.play->interactable = !loading_;
    if (row.best) row.best->text = BestLine(*row.song);
    const RANK rank = PlayerData::Instance ? PlayerData::Instance->GetLevelBestRank(row.song->key) : RANK::NONE;
    // Star s lights when the rank's numeric value is at least s, so value 0 lights one star and 2
    // lights all three. NONE is tested separately, and the result thus depends on the order of
    // RANK's values.
    for (size_t s = 0; s < row.stars.size(); ++s)
      row.stars[s]->SetActive(rank != RANK::NONE && static_cast<int>(rank) >= static_cast<int>(s));
  }
}

void SongListController::Update() {
  if (loading_) return;
  // The settings panel lies over the list: its keys are its own until it closes.
  if (settings && settings->isOpen()) {
    if (Input::GetKeyDown(KeyCode::Escape)) settings->CloseSettings();
    // Returning here also keeps the Escape that closes the panel from reaching the quit check
    // below.
    return;
  }
  const int count = static_cast<int>(rows.size());
  // An empty list must leave before the wrap-around below, which divides by count.
  if (count == 0) return;
  int before = selected;
  if (Input::GetKeyDown(KeyCode::Down)) selected = (selected + 1) % count;
  // Adding count first keeps the left side from going negative: from row 0 of 6 this gives 5 % 6 =
  // 5, whereas -1 % 6 would be -1.
  if (Input::GetKeyDown(KeyCode::Up)) selected = (selected + count - 1) % count;
  // Maps the digit keys to rows by offset from Alpha1, so it relies on their key codes being
  // consecutive; rows past the ninth have no digit.
  for (int i = 0; i < count && i < 9; ++i) {
    if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + i))) {
      Play(i);
      return;
    }
  }
  // With just two modes, left and right do the same thing. The toggle applies to the row selected
  // after this frame's Up or Down.
  if (Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::Right) || Input::GetKeyDown(KeyCode::M))
    ToggleMode(selected);
  if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)) {
    Play(selected);
    return;
  }
  if (Input::GetKeyDown(KeyCode::Escape)) Application::Quit();
  // Play and ToggleMode refresh by themselves, so this covers a plain move of the selection.
  if (before != selected) Refresh();
}

void BuildSongListScene(World& w) {
  // Behind the list: the road at night, standing still.
  BuildCameraRig(*w.CreateObject("CameraRig"));
  LayFirstRoadPiece(w);

  GameObject* canvas = w.CreateObject("ListCanvas");
  canvas->AddComponent<Canvas>();
  Transform* top = &canvas->transform();
  GameObject* shade = UiStretch(w, top, "Shade");
  AddImage(*shade, kHudFlat, {0.01f, 0.01f, 0.05f, 0.55f});
  Label(w, top, "Title", "GLYPH RUNNER", {0.5f, 1}, {0, -70}, {900, 80}, 64, C::Ink, true);
  Label(w, top, "Subtitle", "Choose a song", {0.5f, 1}, {0, -128}, {900, 34}, 26, C::Cyan, true);

  auto* list = canvas->AddComponent<SongListController>();
  const auto& songs = SongTable();
  const float first = 0;  // the rows take their places at the list's first refresh
  for (size_t i = 0; i < songs.size(); ++i) {
    const SongEntry& song = songs[i];
    SongListController::Row row;
    // The row keeps a pointer into the song table, not a copy, so the table has to outlive the
    // list.
    row.song = &song;
    const float y = first - kRowGap * static_cast<float>(i);
    GameObject* card = UiNode(w, top, "Song" + std::to_string(i + 1), kCenter, {0, y}, kCardSize);
    row.card = AddImage(*card, kHudPanel, kCardIdle, true);
    Transform* c = &card->transform();
    Label(w, c, "Number", std::to_string(i + 1), kCenter, {-395, 0}, {40, 50}, 30, C::Dim, true);
    Label(w, c, "Name", song.displayName, kCenter, {-130, 22}, {460, 44}, 34, C::Ink, true, TextAnchor::MiddleLeft);
    GameObject* pill = UiNode(w, c, "Difficulty", kCenter, {-295, -26}, {130, 30});
    AddImage(*pill, kHudPill, DifficultyColor(song.difficulty));
    Label(w, &pill->transform(), "Text", std::string(ToString(song.difficulty)), kCenter, {0, 0}, {130, 30}, 17, C::Card, true);
    row.best = Label(w, c, "Best", "", kCenter, {-40, -26}, {360, 28}, 18, C::Dim, false, TextAnchor::MiddleLeft);
    // Each gold star lies over a faint slot of the same size, so hiding the star leaves the empty
    // slot visible. They are stored left to right, the order in which Refresh lights them.
    for (int s = 0; s < 3; ++s) {
      GameObject* slot = UiNode(w, c, "StarSlot", kCenter, {22.0f + 44.0f * static_cast<float>(s), 22}, {38, 38});
      AddImage(*slot, kHudStarSlot, {1, 1, 1, 0.3f});
      GameObject* star = UiNode(w, &slot->transform(), "Star", kCenter, {0, 0}, {38, 38});
      AddImage(*star, kHudStar, C::Gold);
      row.stars.push_back(star);
    }
    row.modeButton = PillButton(w, c, "Mode", "PANEL", kCenter, {232, 10}, {150, 46}, {0.25f, 0.3f, 0.55f, 1});
    row.modeNote = Label(w, c, "ModeNote", "", kCenter, {232, -30}, {190, 20}, 14, C::Dim, true);
    // Refresh rewrites the button's caption through this pointer, so the lookup depends on
    // PillButton naming its label child "Caption".
    row.modeText = row.modeButton->gameObject()->transform().Find("Caption")->gameObject()->GetComponent<Text>();
    row.play = PillButton(w, c, "Play", "PLAY", kCenter, {362, 0}, {104, 56}, C::Green);
    const int index = static_cast<int>(i);
    // The handlers capture the index by value, not a Row pointer, because rows may reallocate as
    // later songs are added.
    row.play->onClick.Add([list, index] { list->Play(index); });
    row.modeButton->onClick.Add([list, index] { list->ToggleMode(index); });
    // The list stores a copy, so every widget pointer has to be set in row before this point.
    list->rows.push_back(row);
  }
  list->status = Label(w, top, "Status", "", {0.5f, 0}, {0, 96}, {900, 34}, 24, C::Gold, true);
  Label(w, top, "Hint",
        "Up / Down: choose     Left / Right: mode     Space or 1-6: play     click PLAY     Esc: quit",
        {0.5f, 0}, {0, 44}, {1100, 26}, 18, C::Dim);
  Button* open = PillButton(w, top, "SettingsButton", "SETTINGS", {1, 1}, {-110, -50}, {180, 52}, {0.25f, 0.3f, 0.55f, 1});
  list->settings = BuildSettingsPanel(w, top, true);
  // The panel is read through the list at click time, so the button opens the same panel whose
  // state Update checks.
  open->onClick.Add([list] { list->settings->OpenSettingsPanel(); });
}

SceneDefinition SongListSceneDefinition() {
  SceneDefinition scene;
  scene.name = std::string(kSongListScene);
  scene.build = BuildSongListScene;
  return scene;
}

}  // namespace glyph

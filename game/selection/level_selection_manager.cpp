// level_selection_manager.cpp: selection, the action buttons, buying, the video unlock, the
// carousel's mode and the start of the song.
#include "game/selection/level_selection_manager.h"

#include "game/song/song_synth.h"

#include <cmath>
#include <cstdio>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/text_metrics.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/ads/ads_context.h"
#include "game/ads/video_add_unit.h"
#include "game/analytics/song_moments.h"
#include "game/display/ui_motion.h"
#include "game/level/level_customization_manager.h"
#include "game/progress/player_data.h"
#include "game/selection/level_button.h"
#include "game/shell/level_select_sound_player.h"
#include "game/selection/on_swipe_listener.h"
#include "game/selection/own_songs.h"

namespace glyph {
namespace {

// Keeps one selected card and derives the screen from it: SelectLevel records the card,
// ManageUIStatus picks the action buttons from its lock state, and ManageObstacleButtons sets up
// the mode panel. Playing and buying act on that card, while a video reward goes to the card that
// asked for it. Both ways of unlocking end in ManageUIStatus, so the buttons follow the new state.
// Cards reach this object through Instance, set in Start and cleared in OnDestroy.
void Show(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// The balance in whole coins, every digit (no exponent, no decimals).
std::string WholeCoins(float value) {
  // NaN, infinity and negative balances show as 0. The largest finite float has 39 digits, so the
  // text below fits its 64 characters.
  if (!std::isfinite(value) || value < 0) value = 0;
  char text[64];
  // The floor comes first because the format rounds: 12.9 would print as 13, a coin the player
  // does not have.
  std::snprintf(text, sizeof text, "%.0f", std::floor(static_cast<double>(value)));
  return text;
}

}  // namespace

void LevelSelectionManager::Awake() {}

void LevelSelectionManager::Start() {
  tutorial_displayed = PlayerPrefs::GetInt(tutorial_key, 0, 0, 1);
  if (LevelCustomizationManager::Instance) LevelCustomizationManager::Instance->SetObstacleType(LEVEL_OBSTACLES::PANEL);
  UpdateCurrencyText();
  // A card selected before this point is not recorded here, since cards report their selection
  // through Instance.
  Instance = this;
  Show(PurchaseButtton, false);
  Show(WatchVideoButton, false);
  Show(PlayLevelButton, false);
  Show(PracticeLevelButton, false);
  if (SongName) SongName->text.clear();
  if (AddManager) rewardToken_ = AddManager->OnRewardWATCHED.Add([this] { OnAdWatched(); });
}

void LevelSelectionManager::OnDestroy() {
  // The handler captures this object, so it has to leave the event before the object goes. A zero
  // token counts as no registration.
  if (AddManager && rewardToken_) AddManager->OnRewardWATCHED.Remove(rewardToken_);
  rewardToken_ = 0;
  // Another manager may have put itself in Instance since, and its entry must stay.
  if (Instance == this) Instance = nullptr;
}

void LevelSelectionManager::Update() {
  // Availability is asked for again on each update while the button shows, so the button can turn
  // on or off as the ad service changes.
  if (WatchVideoButton && WatchVideoButton->activeInHierarchy() && VideoButtonComponent)
    VideoButtonComponent->interactable = AddManager && AddManager->ServiceAvailable();
  if (SelectedLevel) SelectedLevel->UpdatePreview();  // a preview that was being made plays when ready
  if (buyNoteLeft_ > 0) {
    // Unscaled time lets the note run out even when game time is slowed or stopped.
    buyNoteLeft_ -= Time::unscaledDeltaTime();
    if (buyNoteLeft_ <= 0 && BuyNote) BuyNote->gameObject()->SetActive(false);
  }
  if (modeNotice) {
    const bool patternOpen = SelectedLevel && SelectedLevel->patten_obstacle_unlocked;
    Show(modeNotice, tutorial_displayed == 0 && patternOpen);
  }
}

void LevelSelectionManager::PatternLocked() {
  if (obstacleInstructions) {
    Show(obstacleInstructions, true);
    // ManageObstacleButtons may have shown this panel already, so the pop is replayed explicitly
    // rather than left to the activation.
    if (auto* pop = obstacleInstructions->GetComponent<PopIn>()) pop->Replay();
  }
  if (carouselNudge) carouselNudge->Play();
}

void LevelSelectionManager::SelectLevel(LevelButton* level) {
  // The note speaks of the previous card's price, so a new selection ends it early and stops its
  // timer.
  if (BuyNote) BuyNote->gameObject()->SetActive(false);
  buyNoteLeft_ = 0;
  // A card raises its own selected flag before it calls here. Unselecting it when it is chosen
  // again would undo that.
  if (SelectedLevel && SelectedLevel != level) SelectedLevel->Unselect();
  // Set before the two Manage calls, which read the card from this field.
  SelectedLevel = level;
  Obstacle_Type = LEVEL_OBSTACLES::PANEL;
  ManageUIStatus();
  ManageObstacleButtons();
  if (SongName && level) SongName->text = level->song_name;
}

void LevelSelectionManager::PlayMusic(std::shared_ptr<AudioClip> clip) {
  // A null clip is not reported but still goes to the player, which is how a card without a ready
  // preview silences the last one. The test has to precede the move below, which empties the
  // pointer.
  if (clip && SelectedLevel) ReportSongPreview(SelectedLevel->level_id);  // a card's preview starts
  if (Sound_Player) Sound_Player->SetClip(std::move(clip));
}

void LevelSelectionManager::GoToLevel() {
  if (travelling_) return;  // the chosen song's scene is on its way
  // The save decides here, not the card's Button_status, so a card with an outdated look cannot
  // start a song that has no entry.
  if (!SelectedLevel || !PlayerData::Instance || !PlayerData::Instance->IsLevelRegistered(SelectedLevel->level_id)) return;
  if (LevelCustomizationManager* carrier = LevelCustomizationManager::Instance) {
    carrier->SetObstacleType(Obstacle_Type);
    carrier->SetDifficulty(SelectedLevel->GetDifficity());
    carrier->SetSongName(SelectedLevel->song_name);
  }
  ReportSongClick(SelectedLevel->level_id);
  // The player's songs share one game scene: it plays the one chosen here.
  if (SelectedLevel->own_song) OwnSongLibrary::Get().Choose(SelectedLevel->level_id);
  // Travelling comes last, when the mode, difficulty and song are already handed over. The flag
  // goes up before the call so that a second press during it is turned away; without a callback it
  // stays down.
  if (travel) {
    travelling_ = true;
    travel(SelectedLevel->scene_name);
  }
}

void LevelSelectionManager::PracticeLevel() {
  // The button's visibility is the test, so a call from elsewhere is held to the conditions
  // ManageUIStatus applied when it showed the button.
  if (travelling_ || !SelectedLevel || !PracticeLevelButton || !PracticeLevelButton->activeInHierarchy()) return;
  if (openPractice) openPractice();
}

void LevelSelectionManager::CallAdd() {
  if (!AddManager || !AddManager->ServiceAvailable()) return;
  // The reward unlocks the card the video was asked for, whichever card is selected when it comes
  // (a test-mode reward arrives inside CallAd itself).
  videoRequest_ = SelectedLevel;
  if (SelectedLevel) {  // the video's events name the song it unlocks
    AddManager->songId = SelectedLevel->level_id;
    AddManager->songName = SelectedLevel->song_name;
  }
  AddManager->purpose = AdsContext::ADS_TYPE_UNLOCKSONG;
  AddManager->CallAd();
}

void LevelSelectionManager::OnAdWatched() { UnlockSong(); }

void LevelSelectionManager::UnlockSong() {
  LevelButton* card = videoRequest_;
  // Cleared before the unlock, so one request unlocks one card: a second reward without a new
  // CallAdd finds null and stops below.
  videoRequest_ = nullptr;
  if (!card) return;  // a reward nobody on this screen asked for
  card->UnlockLevel();
  // The buttons are refreshed for the selected card, which may no longer be the one just unlocked.
  ManageUIStatus();
  Log::Info("Button Clicked");
}

void LevelSelectionManager::PurchaseSong() {
  PlayerData* data = PlayerData::Instance;
  if (SelectedLevel && data && SelectedLevel->Button_status == LEVEL_BUTTON_STATUS::CURRENCY_LOCKED) {
    // Rounded up, so that part of a coin still missing counts as one: a price of 100 with a
    // balance of 99.5 gives 1, and with 100.4 gives 0, which lets the purchase go on.
    const int short_ = static_cast<int>(std::ceil(static_cast<double>(SelectedLevel->unlock_price) - data->GetCurrency()));
    if (short_ > 0) {
      if (BuyNote) {
        BuyNote->text = std::to_string(short_) + (short_ == 1 ? " more coin needed" : " more coins needed");
        BuyNote->gameObject()->SetActive(true);
        if (auto* pop = BuyNote->GetComponent<PopIn>()) pop->Replay();
      }
      buyNoteLeft_ = kBuyNoteSeconds;
      return;
    }
  }
  // The card checks its lock state and the balance again, so an unlocked card or an absent save
  // passes through with nothing bought.
  if (SelectedLevel) SelectedLevel->PurchaseLevelUnlock();
  UpdateCurrencyText();
  ManageUIStatus();
  Log::Info("Button Clicked");
}

void LevelSelectionManager::UpdateCurrencyText() {
  if (CurrencyText && PlayerData::Instance) CurrencyText->text = WholeCoins(PlayerData::Instance->GetCurrency());
}

// Serves the state in which the play button shows. The others hide practice directly, because a
// hidden play button needs no new position.
void LevelSelectionManager::ShowPractice(bool offered) {
  Show(PracticeLevelButton, offered);
  if (!PlayLevelButton) return;
  if (auto* rect = PlayLevelButton->GetComponent<RectTransform>()) rect->anchoredPosition = offered ? PlayBeside : PlayAlone;
}

void LevelSelectionManager::ManageUIStatus() {
  Show(Header, false);
  Show(SelectionAnimation, true);
  if (!SelectedLevel) return;
  // Tested before the lock state because a card marks each own song UNLOCKED, readable or not, and
  // the switch below would then offer to play it.
  if (!SelectedLevel->unreadable.empty()) {  // a file of the player's that cannot be played: no action
    Show(PurchaseButtton, false);
    Show(WatchVideoButton, false);
    Show(PlayLevelButton, false);
  Show(PracticeLevelButton, false);
    return;
  }
  // Each case sets all the action buttons, since the card selected before may have left a
  // different set showing.
  switch (SelectedLevel->Button_status) {
    case LEVEL_BUTTON_STATUS::UNLOCKED:
      Show(PurchaseButtton, false);
      Show(WatchVideoButton, false);
      Show(PlayLevelButton, true);
      ShowPractice(SynthesizesMusic(SelectedLevel->own_song));  // a practice's music is made at its tempo
      break;
    case LEVEL_BUTTON_STATUS::CURRENCY_LOCKED:
      Show(PurchaseButtton, true);
      Show(WatchVideoButton, false);
      Show(PlayLevelButton, false);
  Show(PracticeLevelButton, false);
      if (PriceText) PriceText->text = std::to_string(SelectedLevel->unlock_price);
      break;
    case LEVEL_BUTTON_STATUS::VIDEO_LOCKED:
      Show(PurchaseButtton, false);
      Show(WatchVideoButton, true);
      Show(PlayLevelButton, false);
  Show(PracticeLevelButton, false);
      break;
  }
}

void LevelSelectionManager::ManageObstacleButtons() {
  // Runs ahead of the selection test, so each call puts the mode cards back and returns the run to
  // PANEL, even with no card selected.
  ResetSwipeListeners();
  if (!SelectedLevel) return;
  const bool pattern = SelectedLevel->patten_obstacle_unlocked;
  if (PatternObstacleBtn) PatternObstacleBtn->interactable = pattern;
  SetSwipeStatus(pattern);
  // A file that cannot be played has no mode to unlock: the panel says why it cannot, in full.
  const bool readable = SelectedLevel->unreadable.empty();
  for (GameObject* control : modeControls) Show(control, readable);
  // These instructions are for a song whose pattern mode is still locked; an unreadable file shows
  // its reason instead.
  Show(obstacleInstructions, !pattern && readable);
  if (ReasonText) {
    if (!readable)
      ReasonText->text = WrapTextToWidth("This file cannot be played: " + SelectedLevel->unreadable,
                                         kReasonWidth, ReasonText->fontSize, ReasonText->bold);
    Show(ReasonText->gameObject(), !readable);
  }
}

void LevelSelectionManager::SetSwipeStatus(bool status) {
  for (OnSwipeListener* card : SwiperListeners)
    if (card) card->CanSwipe = status;
}

void LevelSelectionManager::ResetSwipeListeners() {
  for (OnSwipeListener* card : SwiperListeners)
    if (card) card->ResetPositions();
  // The PANEL card is back at the centre: the run starts in what is shown.
  Obstacle_Type = LEVEL_OBSTACLES::PANEL;
}

// The mode set here lasts until a new selection or a reset of the mode cards returns it to PANEL.
// GoToLevel hands over whatever it holds then.
void LevelSelectionManager::SetObstacleType(LEVEL_OBSTACLES obstacle) { Obstacle_Type = obstacle; }

void LevelSelectionManager::SelectPanelMode() {
  if (!SelectedLevel) return;
  SelectedLevel->obstacle_type = LEVEL_OBSTACLES::PANEL;
  ManageObstacleButtons();
}

void LevelSelectionManager::SelectPatternMode() {
  if (!SelectedLevel) return;
  SelectedLevel->obstacle_type = LEVEL_OBSTACLES::PATTERN;
  ManageObstacleButtons();
}

void LevelSelectionManager::OpenModeSelect() {
  ManageObstacleButtons();
  // The preference is written only the first time. From then on Update keeps modeNotice hidden.
  if (tutorial_displayed == 0) {
    tutorial_displayed = 1;
    PlayerPrefs::SetInt(tutorial_key, 1);
  }
}

void LevelSelectionManager::DissmissTutorial() {
  // Shares its flag with OpenModeSelect, so dismissing the notice counts as having seen it, but
  // the mode cards stay where they are.
  if (tutorial_displayed == 0) {
    tutorial_displayed = 1;
    PlayerPrefs::SetInt(tutorial_key, 1);
  }
}

}  // namespace glyph

// level_button.cpp: a card's lock state, icons, selection, preview and purchase.
#include "game/selection/level_button.h"

#include <cmath>
#include <cstdio>

#include "engine/backend.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/analytics/song_moments.h"
#include "game/display/display_player_rank.h"
#include "game/level/song_table.h"
#include "game/road/rotation.h"
#include "game/progress/haptics.h"
#include "game/progress/player_data.h"
#include "game/selection/level_selection_manager.h"
#include "game/selection/own_song_names.h"
#include "game/selection/own_songs.h"
#include "game/selection/song_card_view.h"
#include "game/selection/song_preview.h"
#include "game/song/song_cache.h"
#include "game/song/song_synth.h"

namespace glyph {

void LevelButton::Start() { Refresh(); }

void LevelButton::Refresh() {
  // The player's own songs are theirs from the start: an entry in the save carries their bests.
  if (own_song && unreadable.empty() && PlayerData::Instance && !PlayerData::Instance->IsLevelRegistered(level_id))
    PlayerData::Instance->UnlockLevel(level_id);
  GetButtonData();
  CheckUnlockStatus();
  MangeIconSprite();
  ManageDifficultyTag();
  CheckCheats();
  if (Disc)
    if (auto* spin = Disc->GetComponent<Rotation>()) spin->SetEnabled(selected);
  ShowStatus();
}

void LevelButton::GetButtonData() {
  PlayerData* data = PlayerData::Instance;
  max_rank = data ? data->GetLevelBestRank(level_id) : RANK::NONE;
  patten_obstacle_unlocked = data && data->GetPatternObstacleUnlocked(level_id);
  if (Stars_manager) Stars_manager->ShowHighestRank(max_rank);
  if (SongNameText) SongNameText->text = song_name;
  if (ArtistNameText) ArtistNameText->text = artist_name;
}

void LevelButton::CheckUnlockStatus() {
  // The player's own songs are never locked (an unreadable one has no save entry, and nothing to buy).
  if (own_song) Button_status = LEVEL_BUTTON_STATUS::UNLOCKED;
  else if (PlayerData::Instance && PlayerData::Instance->IsLevelRegistered(level_id)) Button_status = LEVEL_BUTTON_STATUS::UNLOCKED;
  else if (isUnlockedByVideo) Button_status = LEVEL_BUTTON_STATUS::VIDEO_LOCKED;
  else Button_status = LEVEL_BUTTON_STATUS::CURRENCY_LOCKED;
}

void LevelButton::MangeIconSprite() {
  const bool s = selected;
  switch (Button_status) {
    case LEVEL_BUTTON_STATUS::UNLOCKED:
      if (Icon) Icon->sprite = s ? SelectedPlaySprite : UnSelectedPlaySprite;
      if (Price) Price->SetActive(false);
      break;
    case LEVEL_BUTTON_STATUS::CURRENCY_LOCKED:
      if (Icon) Icon->sprite = s ? Btn_Locked_Currency_Selected : Btn_Locked_Currency;
      if (Price) Price->SetActive(true);
      if (PriceText) PriceText->text = std::to_string(unlock_price);
      break;
    case LEVEL_BUTTON_STATUS::VIDEO_LOCKED:
      if (Icon) Icon->sprite = s ? Btn_Locked_Video_Selected : Btn_Locked_Video;
      if (Price) Price->SetActive(false);
      break;
  }
}

void LevelButton::ManageDifficultyTag() {
  // A file that cannot be played has no difficulty and no grade to show.
  const bool playable = unreadable.empty();
  if (EASY_TAG) EASY_TAG->SetActive(playable && Difficulty == DIFFICULTY_TAG::EASY);
  if (MEDIUM_TAG) MEDIUM_TAG->SetActive(playable && Difficulty == DIFFICULTY_TAG::MEDIUM);
  if (HARD_TAG) HARD_TAG->SetActive(playable && Difficulty == DIFFICULTY_TAG::HARD);
  if (Stars_manager) Stars_manager->gameObject()->SetActive(playable);
}

void LevelButton::CheckCheats() {
  if (!PlayerData::Instance || !PlayerData::Instance->unlock_all) return;
  if (!unreadable.empty()) return;  // a file that cannot be played has nothing to unlock
  UnlockLevel();
  PlayerData::Instance->UpdateLevelScore(level_id, 0, 0, RANK::NONE, true);
  GetButtonData();
  CheckUnlockStatus();
  MangeIconSprite();
}

void LevelButton::OnIconPress() {
  if (!unreadable.empty()) {  // an unreadable file's card shows its error and nothing more
    SelectThis();
    return;
  }
  switch (Button_status) {
    case LEVEL_BUTTON_STATUS::VIDEO_LOCKED:
      SelectThis();
      if (LevelSelectionManager::Instance) LevelSelectionManager::Instance->CallAdd();
      break;
    case LEVEL_BUTTON_STATUS::CURRENCY_LOCKED: SelectThis(); break;
    case LEVEL_BUTTON_STATUS::UNLOCKED:
      if (selected) {
        if (LevelSelectionManager::Instance) LevelSelectionManager::Instance->GoToLevel();
      } else {
        SelectThis();
      }
      break;
  }
}

void LevelButton::SelectThis() {
  selected = true;
  if (Disc)
    if (auto* spin = Disc->GetComponent<Rotation>()) spin->SetEnabled(true);
  if (MyButtonImage) MyButtonImage->sprite = SelectedSprite;
  if (DiscImage) DiscImage->sprite = SelectedDiscSprite;
  if (LevelSelectionManager::Instance) LevelSelectionManager::Instance->SelectLevel(this);
  MangeIconSprite();
  if (!my_Clip) my_Clip = AudioClip::Find(PreviewClipName(song_file));
  // No preview yet: it is cut from the song's music in the background and played when it is
  // ready, if this card is still the selected one. Meanwhile the previous preview stops.
  previewLoading_ = !my_Clip && unreadable.empty() && !preview_song.empty();
  if (previewLoading_) RequestPreview(song_file, preview_song, DefaultSongCacheDir());
  if (LevelSelectionManager::Instance) LevelSelectionManager::Instance->PlayMusic(my_Clip);
  Haptics::Pulse(HapticPulse::MediumImpact);
  ShowStatus();
}

void LevelButton::Unselect() {
  selected = false;
  // Its preview goes on being made in the background, but this card no longer waits for it (a
  // card left is not updated), so its line does not say it loads; a new selection asks again.
  previewLoading_ = false;
  if (Disc)
    if (auto* spin = Disc->GetComponent<Rotation>()) spin->SetEnabled(false);
  MangeIconSprite();
  if (MyButtonImage) MyButtonImage->sprite = UnSelectedSprtite;
  if (DiscImage) DiscImage->sprite = UnSelectedDiscSprite;
  ShowStatus();
}

void LevelButton::UnlockLevel() {
  if (Button_status == LEVEL_BUTTON_STATUS::UNLOCKED) return;
  const LEVEL_BUTTON_STATUS was = Button_status;
  if (PlayerData::Instance) PlayerData::Instance->UnlockLevel(level_id);
  if (PlayerData::Instance && PlayerData::Instance->IsLevelRegistered(level_id) && !PlayerData::Instance->unlock_all) {
    int unlocked = 0;
    for (const SongEntry& song : SongTable()) unlocked += PlayerData::Instance->IsLevelRegistered(song.key);
    ReportSongUnlock(level_id, was == LEVEL_BUTTON_STATUS::VIDEO_LOCKED ? "video" : "currency", unlocked);
  }
  CheckUnlockStatus();
  MangeIconSprite();
  if (UnlockedFlash && Button_status == LEVEL_BUTTON_STATUS::UNLOCKED) {
    UnlockedFlash->SetActive(true);  // pops in
    flashLeft_ = 1.6f;
  }
}

void LevelButton::PurchaseLevelUnlock() {
  PlayerData* data = PlayerData::Instance;
  if (Button_status != LEVEL_BUTTON_STATUS::CURRENCY_LOCKED || !data) return;
  if (!(data->GetCurrency() >= static_cast<float>(unlock_price))) return;
  data->RemoveCurrency(static_cast<float>(unlock_price));
  UnlockLevel();
  CheckUnlockStatus();
  MangeIconSprite();
}

void LevelButton::Update() {
  ShowStatus();
  if (flashLeft_ > 0) {
    flashLeft_ -= Time::unscaledDeltaTime();
    if (flashLeft_ <= 0 && UnlockedFlash) UnlockedFlash->SetActive(false);
  }
}

void LevelButton::UpdatePreview() {
  if (previewLoading_ && !my_Clip) {
    if (auto clip = AudioClip::Find(PreviewClipName(song_file))) {
      my_Clip = clip;
      previewLoading_ = false;
      if (selected && LevelSelectionManager::Instance) LevelSelectionManager::Instance->PlayMusic(my_Clip);
    } else if (!PreviewPending(song_file)) {
      previewLoading_ = false;  // it could not be made: the card stays silent
    }
  }
}

void LevelButton::ShowStatus() {
  if (!StatusText) return;
  std::string line;
  if (unreadable.empty() && own_song) {
    if (auto song = OwnSongLibrary::Get().Find(level_id)) {
      if (song->state == OwnSongState::Unreadable) {  // its music could not be rendered
        unreadable = song->error;
        ManageDifficultyTag();
      } else {
        char text[64];
        if (song->state == OwnSongState::Rendering)
          std::snprintf(text, sizeof text, "preparing the music ... %d%%", static_cast<int>(std::lround(song->progress * 100)));
        else if (song->state == OwnSongState::Charted)
          std::snprintf(text, sizeof text, "charted: waiting for its music");
        else
          text[0] = '\0';
        line = text;
        if (line.empty()) line = SynthSoundNote();  // where its sound differs from the built-in songs'
      }
    }
  }
  // A file that cannot be played has no tag beside its line: the line starts at the title's edge.
  const bool upright = IsPortraitScreen(world().backend().screenSize());
  const CardStatusPlace& place = upright ? (unreadable.empty() ? kUprightStatusBesideTag : kUprightStatusWholeLine)
                                         : (unreadable.empty() ? kStatusBesideTag : kStatusWholeLine);
  StatusText->horizontalOverflow = upright ? TextOverflow::Ellipsis : TextOverflow::Overflow;
  if (auto* rect = StatusText->GetComponent<RectTransform>()) {
    rect->anchoredPosition = place.centre;
    rect->sizeDelta = place.size;
  }
  if (!unreadable.empty()) line = EscapedTitle("cannot be played: " + unreadable, place.chars);  // whole in `glyphrun songs`
  if (line.empty() && previewLoading_) line = "loading the preview ...";
  if (StatusText->text != line) StatusText->text = line;
  // The line takes the artist's place while it has something to say.
  if (ArtistNameText) ArtistNameText->gameObject()->SetActive(line.empty());
}

}  // namespace glyph

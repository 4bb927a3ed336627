// level_button.h: one song's card on the selection screen: title, artist, difficulty tag, best
// grade as stars, the lock icon and price tag, the record disc that spins while the card is
// selected, and the preview that plays when it is. Lock state, bests and the pattern mode come
// from the player data; purchases go through it. Screen-wide decisions belong to the screen.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/sprite.h"
#include "game/core/vocabulary.h"

namespace glyph {

class Button;
class DisplayLevelStars;
class GameObject;
class Image;
class Text;

class LevelButton : public Component {
 public:
  // Set with the card.
  std::string level_id;     // the song's key in the save
  std::string song_name;    // its title, carried to the game scene
  std::string artist_name;
  std::string scene_name;   // the scene that plays it
  bool patten_obstacle_unlocked = false;  // from the save, refreshed by GetButtonData
  int32_t unlock_price = 0;
  LEVEL_BUTTON_STATUS Button_status = LEVEL_BUTTON_STATUS::UNLOCKED;
  LEVEL_OBSTACLES obstacle_type = LEVEL_OBSTACLES::PANEL;  // written by the mode buttons; nothing reads it
  std::string song_file;    // the preview clip's name under "Audio/"
  std::shared_ptr<AudioClip> my_Clip;
  Image* Icon = nullptr;
  bool isUnlockedByVideo = false;
  Text* SongNameText = nullptr;
  Text* ArtistNameText = nullptr;
  Button* MyPlayButton = nullptr;  // not used
  Image* MyButtonImage = nullptr;
  GameObject* Price = nullptr;
  Text* PriceText = nullptr;
  GameObject* Disc = nullptr;      // carries the Rotation that spins it
  Image* DiscImage = nullptr;
  DisplayLevelStars* Stars_manager = nullptr;
  Button* ThisButton = nullptr;    // not used
  Sprite SelectedSprite, UnSelectedSprtite;
  Sprite SelectedPlaySprite, UnSelectedPlaySprite;
  Sprite SelectedDiscSprite, UnSelectedDiscSprite;
  Sprite Btn_Locked_Currency, Btn_Locked_Currency_Selected;
  Sprite Btn_Locked_Video, Btn_Locked_Video_Selected;
  DIFFICULTY_TAG Difficulty = DIFFICULTY_TAG::EASY;
  GameObject* EASY_TAG = nullptr;
  GameObject* MEDIUM_TAG = nullptr;
  GameObject* HARD_TAG = nullptr;

  // Ours, beyond the card's fields: where the preview is cut from, and the player's own songs.
  std::filesystem::path preview_song;  // the MIDI file whose music the preview is taken from
  bool own_song = false;               // a file of the player's: unlocked from the start
  std::string unreadable;              // why an own song cannot be played ("" when it can)
  GameObject* UnlockedFlash = nullptr;  // "UNLOCKED!" over the card for a moment after a purchase or a video
  Text* StatusText = nullptr;          // the preview loading, an own song being prepared, an error

  void Start() override;
  // Reads the card's state from the save and shows it: at its start, and at once for a card made
  // out of view (which starts only when it is first shown).
  void Refresh();
  void Update() override;

  void GetButtonData();
  void CheckUnlockStatus();
  void MangeIconSprite();
  void ManageDifficultyTag();
  void CheckCheats();
  DIFFICULTY_TAG GetDifficity() const { return Difficulty; }
  void OnIconPress();
  void SelectThis();
  void Unselect();
  void UnlockLevel();
  void PurchaseLevelUnlock();

  bool IsSelected() const { return selected; }
  RANK MaxRank() const { return max_rank; }
  // Waiting for its preview to be cut (the card shows that it is loading).
  bool previewLoading() const { return previewLoading_; }
  // Takes the preview once it has been made and plays it if this card is still selected.
  void UpdatePreview();

 private:
  bool selected = false;
  RANK max_rank = RANK::NONE;
  bool previewLoading_ = false;
  float flashLeft_ = 0;  // real seconds the unlocked moment still shows
  void ShowStatus();
};

}  // namespace glyph

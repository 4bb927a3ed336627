// level_selection_manager.h: the song selection scene ("LevelSelect"): the currency, the one
// selected card, the action that fits it (buy, watch a video, play), its preview, the obstacle mode
// on the mode carousel, and the start of the chosen song through the carrier and the scene change.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "game/core/vocabulary.h"

namespace glyph {

class Nudge;

class Button;
class GameObject;
class LevelButton;
class LevelSelectSoundPlayer;
class OnSwipeListener;
class Text;
class VideoAddUnit;

class LevelSelectionManager : public Component {
 public:
  static inline LevelSelectionManager* Instance = nullptr;
  static constexpr const char* kTutorialKey = "change_mode_tutorial";

  // Set with the screen.
  Text* SongName = nullptr;
  GameObject* PurchaseButtton = nullptr;
  GameObject* WatchVideoButton = nullptr;
  Button* VideoButtonComponent = nullptr;
  GameObject* PlayLevelButton = nullptr;
  GameObject* PracticeLevelButton = nullptr;  // beside PLAY, shown with it: opens the practice picker
  Vec2 PlayBeside, PlayAlone;                  // PLAY's centre with PRACTICE beside it, and without
  // PRACTICE: the picker for the selected song and mode.
  std::function<void()> openPractice;
  Button* PanelObstaclesBtn = nullptr;  // not used
  Button* PatternObstacleBtn = nullptr;
  Color PanelSelectedColor, PanelUnselectedColor, PatternSelectedColor, PatternUnselectedColor;  // not used
  Text* PriceText = nullptr;
  Text* CurrencyText = nullptr;
  GameObject* AnimatedBars = nullptr;  // not used
  GameObject* SelectionAnimation = nullptr;
  GameObject* Header = nullptr;
  std::vector<OnSwipeListener*> SwiperListeners;
  GameObject* obstacleInstructions = nullptr;
  VideoAddUnit* AddManager = nullptr;
  LevelSelectSoundPlayer* Sound_Player = nullptr;
  // Ours: the mode-change notice, shown until it has been seen.
  GameObject* modeNotice = nullptr;
  Text* BuyNote = nullptr;             // under BUY: how many more coins the song needs
  Text* ReasonText = nullptr;          // why a file of the player's cannot be played, in full
  static constexpr float kReasonWidth = 400;  // the reason's lines, in the panel's units
  // The mode carousel and its PANEL and PATTERN buttons: a file that cannot be played has no mode.
  std::vector<GameObject*> modeControls;
  Nudge* carouselNudge = nullptr;      // the mode carousel's "not this way"
  // How the chosen song's scene is reached (the scene change through the loading scene).
  std::function<void(const std::string& scene)> travel;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SelectLevel(LevelButton* level);
  void PlayMusic(std::shared_ptr<AudioClip> clip);
  void GoToLevel();
  // PRACTICE on the selected song: the picker opens; its START travels as PLAY does.
  void PracticeLevel();
  void CallAdd();
  void OnAdWatched();
  void UnlockSong();
  void PurchaseSong();
  // A swipe or Right toward PATTERN on a song whose PATTERN mode is locked: the note saying how
  // to unlock it pulses and the carousel nudges back.
  void PatternLocked();
  void UpdateCurrencyText();
  void ManageUIStatus();
  // PRACTICE beside PLAY, or PLAY alone in the row's middle where the song's music cannot be made at
  // another tempo.
  void ShowPractice(bool offered);
  void ManageObstacleButtons();
  void SetSwipeStatus(bool status);
  void ResetSwipeListeners();
  void SetObstacleType(LEVEL_OBSTACLES obstacle);
  void SelectPanelMode();
  void SelectPatternMode();
  void OpenModeSelect();
  void DissmissTutorial();
  void CloseModeSelect() {}
  void CheckTutorial() {}

  LevelButton* Selected() const { return SelectedLevel; }
  LEVEL_OBSTACLES ObstacleType() const { return Obstacle_Type; }
  int32_t TutorialDisplayed() const { return tutorial_displayed; }
  // The card a video was asked for, until its reward arrives (null when none is pending).
  LevelButton* VideoRequestedFor() const { return videoRequest_; }

 private:
  static constexpr float kBuyNoteSeconds = 2.5f;  // real seconds the coins note stays
  float buyNoteLeft_ = 0;
  LevelButton* SelectedLevel = nullptr;
  LEVEL_OBSTACLES Obstacle_Type = LEVEL_OBSTACLES::PANEL;
  int32_t tutorial_displayed = 0;
  std::string tutorial_key = kTutorialKey;
  LevelButton* videoRequest_ = nullptr;
  bool travelling_ = false;
  Event<>::Token rewardToken_ = 0;
};

}  // namespace glyph

// selection_controls.h: the selection screen's keys and the way to the song.
#pragma once
#include "engine/component.h"
#include "engine/event.h"
#include "engine/ui.h"
#include "game/core/vocabulary.h"

namespace glyph {

class CardList;
class LevelSelectionManager;
class NoticeCard;
class SettingsController;
class ShapeChart;
class PracticePicker;

// The screen's keys and the way to the song: Up/Down choose a card, Left/Right the mode, Space or
// Return the selected card's action, H the shape chart, Escape asks whether to quit (or closes the
// settings or the chart); the first press on the mode carousel in a visit opens the mode selection, before the
// swipe moves the cards.
class SelectionControls : public Component {
 public:
  LevelSelectionManager* screen = nullptr;
  CardList* list = nullptr;
  RectTransform* carousel = nullptr;
  SettingsController* settings = nullptr;
  ShapeChart* chart = nullptr;
  PracticePicker* picker = nullptr;  // PRACTICE's: its keys are its own while it is open
  NoticeCard* quitCard = nullptr;  // "Quit?": Escape again or Enter quits

  void Start() override;
  void Update() override;
  // Whether a panel lies over the screen (a notice, the settings, the shape chart): the list and
  // the screen's keys wait.
  bool OverlayOpen() const;
  // Keys and taps on the mode cards move the carousel as a swipe does.
  void SwipeMode(SWIPE_DIRECTIONS direction);
  void OpenModeSelectOnce();

 private:
  bool modeOpened_ = false;
  Subscription<SWIPE_DIRECTIONS> swiped_;
};

}  // namespace glyph

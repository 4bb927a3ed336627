// selection_controls.cpp: the selection screen's keys, the first press on the mode carousel, and
// the action of the selected card.
#include "game/selection/selection_controls.h"

#include "game/practice/practice_picker.h"

#include "engine/input.h"
#include "engine/world.h"
#include "game/display/notices.h"
#include "game/display/shape_chart.h"
#include "game/player/drag_zone.h"
#include "game/selection/card_list.h"
#include "game/selection/level_button.h"
#include "game/selection/level_selection_manager.h"
#include "game/shell/scene_names.h"
#include "game/shell/scene_navigator.h"
#include "game/shell/settings_controller.h"

namespace glyph {

void SelectionControls::OpenModeSelectOnce() {
  if (modeOpened_ || !screen) return;
  // On a song whose PATTERN mode is locked the carousel does not move: the player has not met
  // the mode yet, and its notice waits for a song where it is open.
  const LevelButton* card = screen->Selected();
  if (!card || !card->patten_obstacle_unlocked) return;
  modeOpened_ = true;
  screen->OpenModeSelect();
}

void SelectionControls::SwipeMode(SWIPE_DIRECTIONS direction) {
  OpenModeSelectOnce();
  DragZone::OnSwipe.Raise(direction);
}

void SelectionControls::Start() {
  // Toward PATTERN (a swipe to the left, or Right) on a song whose PATTERN mode is locked.
  swiped_ = Subscription<SWIPE_DIRECTIONS>(DragZone::OnSwipe, [this](SWIPE_DIRECTIONS direction) {
    const LevelButton* card = screen ? screen->Selected() : nullptr;
    if (direction == SWIPE_DIRECTIONS::LEFT && card && card->unreadable.empty() && !card->patten_obstacle_unlocked)
      screen->PatternLocked();
  });
}

bool SelectionControls::OverlayOpen() const {
  return NoticeCard::AnyShowing() || (settings && settings->isOpen()) || (chart && chart->isOpen()) ||
         (picker && picker->showing());
}

void SelectionControls::Update() {
  if (!screen || !list) return;
  if (NoticeCard::AnyShowing()) return;  // why a song could not be played: the card has the keys
  if (picker && picker->HoldsKeys()) return;  // the practice picker has them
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
  if (Input::GetKeyDown(KeyCode::Escape)) {
    if (quitCard) quitCard->Show("The songs and your progress are kept.");
    else Application::Quit();
  }
  // The developer's checks of the services (F11 is the window's fullscreen switch).
  if (Input::GetKeyDown(KeyCode::F12)) TravelTo(std::string(kAnalyticsSampleScene));
  if (Input::GetKeyDown(KeyCode::F10)) TravelTo(std::string(kAdSampleScene));
}

}  // namespace glyph

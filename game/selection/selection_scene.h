// selection_scene.h: the song selection scene "LevelSelect": the card list on the left (it scrolls
// when the cards do not fit: mouse wheel, a drag on the list, Up/Down), the selected song's panel
// on the right with the mode carousel (its own swipe zone, apart from the list), the action
// buttons, the currency and the settings, over a quiet road. A chosen song is reached through the
// scene navigator and the loading scene.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "game/core/vocabulary.h"
#include "game/shell/scene_names.h"

namespace glyph {

class LevelButton;
class LevelSelectionManager;
class OnSwipeListener;

inline constexpr std::string_view kSelectionScene = kLevelSelectScene;

// The cards, shown a window at a time; the window follows the wheel, a drag and the selection.
class CardList : public Component {
 public:
  std::vector<LevelButton*> cards;
  RectTransform* viewport = nullptr;  // where the wheel and a drag count
  float rowHeight = 104;
  int visibleRows = 5;

  void Start() override;
  void Update() override;
  void ScrollTo(int first);  // clamped to the cards there are
  void EnsureVisible(int index);
  int firstShown() const { return first_; }
  int SelectedIndex() const;
  // Selects the card `step` places from the selected one (the first when none is).
  void SelectNext(int step);
  // Whether the press that ends now dragged the list (its release is no tap on a card).
  bool dragged() const { return dragging_; }
  // Whether something lies over the list (the settings, the shape chart): the wheel and drags wait.
  std::function<bool()> inputBlocked;

 private:
  void Layout();
  int first_ = 0;
  bool laidOut_ = false;
  bool dragging_ = false;
  bool pressedInside_ = false;
  float pressY_ = 0;
  int pressFirst_ = 0;
};

class SettingsController;
class ShapeChart;

// The selection scene's rewarded-video trigger is a VideoAddUnit on its canvas; this is the test
// mode it is made with (a debug setting: the simulator's bot takes the reward at once, no video).
struct SelectionVideoUnit {
  static inline bool testmode = false;
};

// The screen's keys and the way to the song: Up/Down choose a card, Left/Right the mode, Space or
// Return the selected card's action, H the shape chart, Escape quits (or closes the settings or the
// chart); the first press on the mode carousel in a visit opens the mode selection, before the
// swipe moves the cards.
class SelectionControls : public Component {
 public:
  LevelSelectionManager* screen = nullptr;
  CardList* list = nullptr;
  RectTransform* carousel = nullptr;
  SettingsController* settings = nullptr;
  ShapeChart* chart = nullptr;

  void Update() override;
  // Whether a panel lies over the screen (a notice, the settings, the shape chart): the list and
  // the screen's keys wait.
  bool OverlayOpen() const;
  // Keys and taps on the mode cards move the carousel as a swipe does.
  void SwipeMode(SWIPE_DIRECTIONS direction);
  void OpenModeSelectOnce();

 private:
  bool modeOpened_ = false;
};

SceneDefinition SelectionSceneDefinition();
void BuildSelectionScene(World& world);

}  // namespace glyph

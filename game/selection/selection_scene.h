// selection_scene.h: the song selection scene "LevelSelect": the card list on the left (it scrolls
// when the cards do not fit: mouse wheel, a drag on the list, Up/Down), the selected song's panel
// on the right with the mode carousel (its own swipe zone, apart from the list), the action
// buttons and the currency, over a quiet road.
#pragma once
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

 private:
  void Layout();
  int first_ = 0;
  bool laidOut_ = false;
  bool dragging_ = false;
  bool pressedInside_ = false;
  float pressY_ = 0;
  int pressFirst_ = 0;
};

// The carousel's swipe zone: a horizontal drag across it is one swipe to the left or right.
class SelectionControls;
class CarouselSwipeZone : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static Event<SWIPE_DIRECTIONS>& OnSwipe();
  float min_distance = 40;  // screen pixels
  SelectionControls* controls = nullptr;  // opens the mode selection at the first swipe
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 private:
  float startX_ = 0;
};

// The screen's keys and the scene change: Up/Down choose a card, Left/Right the mode, Space or
// Return the selected card's action, Escape quits; a chosen song's scene loads in the background
// while its preparation's progress shows.
class SelectionControls : public Component {
 public:
  LevelSelectionManager* screen = nullptr;
  CardList* list = nullptr;
  Text* status = nullptr;

  void Update() override;
  void Travel(const std::string& scene);
  // The first touch of the carousel in a visit opens the mode selection.
  void SwipeMode(SWIPE_DIRECTIONS direction);
  bool loading() const { return loading_ != nullptr; }
  AsyncOperation* loadingOperation() const { return loading_.get(); }

 private:
  std::shared_ptr<AsyncOperation> loading_;
  std::string loadingTitle_;
  bool modeOpened_ = false;
};

SceneDefinition SelectionSceneDefinition();
void BuildSelectionScene(World& world);

}  // namespace glyph

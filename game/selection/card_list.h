// card_list.h: the selection screen's song cards, shown a window at a time; the window follows the
// mouse wheel, a drag on the list and the selection (Up/Down).
#pragma once
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace glyph {

class LevelButton;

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

}  // namespace glyph

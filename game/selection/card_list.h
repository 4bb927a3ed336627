// card_list.h: the selection screen's song cards, shown a window at a time; the window follows the
// mouse wheel, a drag on the list and the selection (Up/Down). A card is made when it first comes
// into view or is asked for, so a library of a thousand songs costs what is shown.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace glyph {

class LevelButton;

// The cards, shown a window at a time; the window follows the wheel, a drag and the selection.
class CardList : public Component {
 public:
  // The cards' keys in screen order, and what makes the card at an index (as a child of the list).
  std::vector<std::string> keys;
  std::function<LevelButton*(size_t)> makeCard;
  size_t size() const { return keys.size(); }
  // The card at `index`, made (and laid out) now if it was not yet; null past the end.
  LevelButton* Card(size_t index);
  // The card at `index` if it is made; null otherwise.
  LevelButton* Made(size_t index) const { return index < cards_.size() ? cards_[index] : nullptr; }
  int IndexOf(std::string_view key) const;  // -1 when no card has that key
  // Every card, all made now (a short list, or a test that looks at each).
  std::vector<LevelButton*> AllCards();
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
  void Place(size_t index);  // shown in its slot when in the window, hidden otherwise
  std::vector<LevelButton*> cards_;  // null where not made yet
  int first_ = 0;
  bool laidOut_ = false;
  bool dragging_ = false;
  bool pressedInside_ = false;
  float pressY_ = 0;
  int pressFirst_ = 0;
};

}  // namespace glyph

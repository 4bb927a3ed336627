// card_list.cpp: the window of cards and how the wheel, a drag and the selection move it.
#include "game/selection/card_list.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/world.h"
#include "game/selection/level_button.h"
#include "game/selection/song_card_view.h"

namespace glyph {

void CardList::Start() {}

LevelButton* CardList::Card(size_t index) {
  if (index >= keys.size()) return nullptr;
  if (cards_.size() < keys.size()) cards_.resize(keys.size(), nullptr);
  if (!cards_[index] && makeCard) {
    cards_[index] = makeCard(index);
    if (laidOut_) Place(index);  // before the first layout every card made waits for it, shown
    // Out of view it starts only when shown: what it says is right meanwhile too.
    if (cards_[index] && !cards_[index]->gameObject()->activeInHierarchy()) cards_[index]->Refresh();
  }
  return cards_[index];
}

int CardList::IndexOf(std::string_view key) const {
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return static_cast<int>(i);
  return -1;
}

std::vector<LevelButton*> CardList::AllCards() {
  std::vector<LevelButton*> all;
  for (size_t i = 0; i < keys.size(); ++i)
    if (LevelButton* card = Card(i)) all.push_back(card);
  return all;
}

int CardList::SelectedIndex() const {
  for (size_t i = 0; i < cards_.size(); ++i)  // a card never made was never selected
    if (cards_[i] && cards_[i]->IsSelected()) return static_cast<int>(i);
  return -1;
}

void CardList::ScrollTo(int first) {
  const int most = std::max(0, static_cast<int>(keys.size()) - visibleRows);
  first = std::clamp(first, 0, most);
  if (first == first_) return;
  first_ = first;
  Layout();
}

void CardList::EnsureVisible(int index) {
  if (index < first_) ScrollTo(index);
  else if (index >= first_ + visibleRows) ScrollTo(index - visibleRows + 1);
}

void CardList::SelectNext(int step) {
  if (keys.empty()) return;
  const int count = static_cast<int>(keys.size());
  const int now = SelectedIndex();
  const int next = now < 0 ? 0 : ((now + step) % count + count) % count;
  if (LevelButton* card = Card(static_cast<size_t>(next))) card->SelectThis();
  EnsureVisible(next);
}

void CardList::Place(size_t index) {
  LevelButton* made = Made(index);
  if (!made) return;
  const int slot = static_cast<int>(index) - first_;
  GameObject* card = made->gameObject();
  card->SetActive(slot >= 0 && slot < visibleRows);
  if (auto* rect = card->GetComponent<RectTransform>())
    rect->anchoredPosition = {0, -kSongCardSize.y / 2 - rowHeight * static_cast<float>(slot)};
}

void CardList::Layout() {
  laidOut_ = true;
  // The window's cards are made as they come into view; the others made before are hidden.
  const size_t end = std::min(keys.size(), static_cast<size_t>(std::max(0, first_ + visibleRows)));
  for (size_t i = static_cast<size_t>(std::max(0, first_)); i < end; ++i) Card(i);
  for (size_t i = 0; i < cards_.size(); ++i) Place(i);
}

void CardList::Update() {
  // The first layout waits for the first frame's Update: every card has started by then, the
  // ones that will be hidden too.
  if (!laidOut_) Layout();
  if (!viewport || keys.empty()) return;
  if (inputBlocked && inputBlocked()) {
    pressedInside_ = dragging_ = false;
    return;
  }
  const Vec2 pointer = Input::mousePosition();
  const bool inside = RectTransformUtility::RectangleContainsScreenPoint(viewport, pointer);
  // The wheel: one card a notch, away from the player shows the earlier cards.
  const float wheel = Input::mouseScrollDelta();
  if (wheel != 0 && inside) ScrollTo(first_ - static_cast<int>(std::lround(wheel)));
  // A drag on the list moves it by whole cards; a short press stays a tap on its card.
  if (Input::GetMouseButtonDown(0)) {
    pressedInside_ = inside;
    dragging_ = false;
    pressY_ = pointer.y;
    pressFirst_ = first_;
  }
  if (pressedInside_ && Input::GetMouseButton(0)) {
    const Rect screen = viewport->ScreenRect();
    const float rowPixels = rowHeight * screen.h / std::max(1.0f, viewport->sizeDelta.y);
    const float dy = pointer.y - pressY_;
    if (std::fabs(dy) > rowPixels * 0.3f) dragging_ = true;
    if (dragging_) ScrollTo(pressFirst_ - static_cast<int>(std::lround(dy / rowPixels)));
  }
  if (Input::GetMouseButtonUp(0)) pressedInside_ = dragging_ = false;
}

}  // namespace glyph

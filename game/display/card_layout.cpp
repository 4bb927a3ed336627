// card_layout.cpp: the rows and the fit.
#include "game/display/card_layout.h"

#include <algorithm>

#include "engine/backend.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/display/ui_kit.h"

namespace glyph {

// Works out where a card's buttons stand and how far the card shrinks, then keeps live objects in
// step with the screen. The first functions are plain arithmetic in canvas units, measured from
// the card's centre with y upward. FitToCanvas and UprightSpot apply such results whenever they
// are enabled and in every LateUpdate, the latter acting only when the orientation changes.
// FittedCard comes first, and FitUpright then relies on the component and size it set.
std::vector<ButtonSlot> ButtonRow(Vec2 card, int count, float rowY, float height) {
  std::vector<ButtonSlot> row;
  if (count <= 0) return row;
  const float n = static_cast<float>(count);
  const float room = card.x - 2 * kCardPadding - (n - 1) * kButtonGap;
  // Two buttons on a card 600 wide have 600 - 56 - 24 = 520 to share; 260 each is capped at 240,
  // the span is 504 and the centres fall at -132 and 132. The lower bound keeps a narrow card from
  // giving negative widths.
  const float width = std::clamp(room / n, 0.0f, kButtonMaxWidth);
  const float span = n * width + (n - 1) * kButtonGap;
  for (int i = 0; i < count; ++i) {
    const float x = -span / 2 + width / 2 + static_cast<float>(i) * (width + kButtonGap);
    row.push_back({{x, rowY}, {width, height}});
  }
  return row;
}

// For a card 400 high with 60-high buttons, row 0 is at -200 + 28 + 30 = -142 and row 1 is 84
// higher, at -58.
float BottomRowY(Vec2 card, int fromBottom, float height) {
  return -card.y / 2 + kCardPadding + height / 2 + static_cast<float>(fromBottom) * (height + kButtonGap);
}

float FitScale(Vec2 card, Vec2 canvas) {
  if (card.x <= 0 || card.y <= 0) return 1;
  const float sx = (canvas.x - 2 * kCardMargin) / card.x;
  const float sy = (canvas.y - 2 * kCardMargin) / card.y;
  // The tighter axis decides: an 800 by 600 card in a 432 by 632 canvas gets min(0.5, 1) = 0.5.
  // The floor keeps the scale positive when the canvas is smaller than its margins.
  return std::clamp(std::min(sx, sy), 0.05f, 1.0f);
}

void FitToCanvas::Fit() {
  const Canvas* canvas = nullptr;
  // Climbs from this object itself and stops at the nearest Canvas; without one the card is left
  // as it is.
  for (Transform* t = &transform(); t && !canvas; t = t->parent()) canvas = t->gameObject()->GetComponent<Canvas>();
  if (!canvas) return;
  const Vec2 screen = world().backend().screenSize();
  // A phone's screen shows no key hints (see KeyHintsShown): its card keeps the whole height.
  const float band = IsCompactScreen(screen) ? 0 : bottomBand;
  const Vec2 room = canvas->CanvasSize(screen) - Vec2{0, band};
  const Vec2 design = IsPortraitScreen(screen) && uprightSize.x > 0 ? uprightSize : size;
  if (auto* rect = GetComponent<RectTransform>()) rect->sizeDelta = design;
  const float s = FitScale(design, room);
  transform().localScale = {s, s, 1};
  // The band is taken from the bottom only, so the centre of what remains lies half a band higher:
  // 36 for a band of 72.
  if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = {0, band / 2};
}

void FitUpright(GameObject& card, Vec2 uprightSize) {
  auto* fit = card.GetComponent<FitToCanvas>();
  if (!fit) return;
  fit->uprightSize = uprightSize;
  // The rim along the card's top edge keeps its inset from the corners.
  if (Transform* rim = card.transform().Find("Rim")) {
    auto* r = rim->gameObject()->GetComponent<RectTransform>();
    // The rim keeps the same total inset: with a design width of 800 and a rim of 760, an upright
    // width of 500 gives 460. This reads fit->size, so the size must be set before this call.
    PlaceUpright(*rim->gameObject(), {r->anchorMin, r->anchoredPosition, {uprightSize.x - (fit->size.x - r->sizeDelta.x), r->sizeDelta.y}});
  }
}

void UprightSpot::Place() {
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const int upright = IsPortraitScreen(world().backend().screenSize()) ? 1 : 0;
  // Acts only on a change of orientation, so changes other code makes to the rectangle in between
  // are not overwritten each frame.
  if (upright == placed_) return;
  placed_ = upright;
  const UiSpot& spot = upright ? this->upright : built;
  if (spot.placed) {
    rect->anchorMin = rect->anchorMax = spot.anchor;
    rect->pivot = spot.pivot;
    rect->anchoredPosition = spot.position;
  }
  rect->sizeDelta = spot.size;
  if (auto* text = GetComponent<Text>(); text && spot.fontSize > 0) text->fontSize = spot.fontSize;
  if (spot.scale > 0) transform().localScale = {spot.scale, spot.scale, 1};
}

void KeyHintLine::Show() {
  // Switches the text and not the object, so this component can show the line again when the
  // screen changes.
  if (auto* text = GetComponent<Text>()) text->SetEnabled(KeyHintsShown(world().backend().screenSize()));
}

UprightSpot* PlaceUpright(GameObject& node, const UiSpot& upright) {
  UiSpot built;
  // The present layout is recorded here as the one to return to, so the node must be fully laid
  // out before this call.
  if (auto* rect = node.GetComponent<RectTransform>())
    built = {rect->anchorMin, rect->anchoredPosition, rect->sizeDelta, rect->pivot, 0};
  if (auto* text = node.GetComponent<Text>()) built.fontSize = text->fontSize;
  built.scale = node.transform().localScale.x;
  return node.AddComponent<UprightSpot>(built, upright);
}

GameObject* FittedCard(World& world, Transform* parent, Vec2 size, float bottomBand) {
  GameObject* card = Card(world, parent, size);
  auto* fit = card->AddComponent<FitToCanvas>();
  fit->size = size;
  fit->bottomBand = bottomBand;
  return card;
}

}  // namespace glyph

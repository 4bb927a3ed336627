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

std::vector<ButtonSlot> ButtonRow(Vec2 card, int count, float rowY, float height) {
  std::vector<ButtonSlot> row;
  if (count <= 0) return row;
  const float n = static_cast<float>(count);
  const float room = card.x - 2 * kCardPadding - (n - 1) * kButtonGap;
  const float width = std::clamp(room / n, 0.0f, kButtonMaxWidth);
  const float span = n * width + (n - 1) * kButtonGap;
  for (int i = 0; i < count; ++i) {
    const float x = -span / 2 + width / 2 + static_cast<float>(i) * (width + kButtonGap);
    row.push_back({{x, rowY}, {width, height}});
  }
  return row;
}

float BottomRowY(Vec2 card, int fromBottom, float height) {
  return -card.y / 2 + kCardPadding + height / 2 + static_cast<float>(fromBottom) * (height + kButtonGap);
}

float FitScale(Vec2 card, Vec2 canvas) {
  if (card.x <= 0 || card.y <= 0) return 1;
  const float sx = (canvas.x - 2 * kCardMargin) / card.x;
  const float sy = (canvas.y - 2 * kCardMargin) / card.y;
  return std::clamp(std::min(sx, sy), 0.05f, 1.0f);
}

void FitToCanvas::Fit() {
  const Canvas* canvas = nullptr;
  for (Transform* t = &transform(); t && !canvas; t = t->parent()) canvas = t->gameObject()->GetComponent<Canvas>();
  if (!canvas) return;
  const Vec2 room = canvas->CanvasSize(world().backend().screenSize()) - Vec2{0, bottomBand};
  const float s = FitScale(size, room);
  transform().localScale = {s, s, 1};
  if (auto* rect = GetComponent<RectTransform>()) rect->anchoredPosition = {0, bottomBand / 2};
}

GameObject* FittedCard(World& world, Transform* parent, Vec2 size, float bottomBand) {
  GameObject* card = Card(world, parent, size);
  auto* fit = card->AddComponent<FitToCanvas>();
  fit->size = size;
  fit->bottomBand = bottomBand;
  return card;
}

}  // namespace glyph

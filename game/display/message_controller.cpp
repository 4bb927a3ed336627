// message_controller.cpp: pooled messages and prompts placed on the canvas.
#include "game/display/message_controller.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/object_pooler.h"

namespace glyph {

// Takes ready-made messages and prompts from a pool, places them at fractions of the canvas size
// and switches them on. Start keeps the panel's parent as the canvas; while no canvas is known the
// size is 0 × 0, so a position falls on (0, 0). Both display calls place the instance before they
// activate it.
void MessageController::Start() {
  if (MessagePanel) myCanvas = MessagePanel->parent();
  myCamera = Camera::main();
}

Vec2 MessageController::CanvasSize() const {
  if (!myCanvas) return {};
  UiPlacement placement;
  if (!PlaceUi(*myCanvas->gameObject(), placement)) return {};
  return {placement.local.w * placement.scale.x, placement.local.h * placement.scale.y};
}

Vec2 MessageController::ToAnchored(Vec3 Position) const {
  const Vec2 size = CanvasSize();
  // Fractions become canvas units: on a 1280 × 720 canvas (0.5, 0.75) gives (640, 540), measured
  // from the lower left corner that the pooled templates are anchored to.
  return {Position.x * size.x, Position.y * size.y};
}

void MessageController::WriteMessage(const std::string& message, Vec3 Position) {
  const Vec2 p = ToAnchored(Position);
  GameObject* instance = MessagesPooler ? MessagesPooler->GetPooledObject("message") : nullptr;
  if (!instance) {
    Log::Error("Polled obj is null");
    return;
  }
  if (auto* rect = instance->GetComponent<RectTransform>()) rect->anchoredPosition = p;
  if (auto* text = instance->GetComponent<MessageObject>()) text->SetMessage(message);
  // Activation comes last because it starts the instance's removal timer and shows it; place and
  // text must be set by then.
  instance->SetActive(true);
}

void MessageController::DisplayGoodPerformanceMessage(Vec3 Position) {
  const Vec2 p = ToAnchored(Position);
  char line[64];
  std::snprintf(line, sizeof line, "(%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y));
  Log::Info(line);
  GameObject* instance = MessagesPooler ? MessagesPooler->GetPooledObject("good_prompt") : nullptr;
  if (!instance) {
    Log::Error("Polled obj is null");
    return;
  }
  if (auto* rect = instance->GetComponent<RectTransform>()) rect->anchoredPosition = p;
  instance->SetActive(true);
}

void MessageObject::SetMessage(const std::string& message) {
  if (MessageText) MessageText->text = message;
}

}  // namespace glyph

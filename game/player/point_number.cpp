// point_number.cpp: a dot's visit and its dim and lit looks.
#include "game/player/point_number.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/ui.h"
#include "game/player/drawing_controller.h"

namespace glyph {

// Lights a dot when the pointer visits it, reports the visit to DrawingController, and dims the
// dot again on OnPatterCheck.
void PointNumber::Start() {
  if (!MyImage) MyImage = GetComponent<Image>();
  rect = GetComponent<RectTransform>();
  // Taken before any Select, which overwrites the alpha with 1; read later, UnSelect would restore
  // the lit look.
  originalApha = MyImage ? MyImage->color.a : 1.0f;
  onCheck_ = Subscription<>(DrawingController::OnPatterCheck, [this] { UnSelect(); });
}

void PointNumber::OnDestroy() { onCheck_.Reset(); }

void PointNumber::OnPointerOver() {
  if (DrawingController* controller = DrawingController::Instance) {
    controller->AddValue(pointNumber, rect ? rect->localPosition() : Vec3{});
  }
  Select();
}

void PointNumber::Select() {
  if (MyImage) MyImage->color.a = 1;
}

void PointNumber::UnSelect() {
  if (MyImage) MyImage->color.a = originalApha;
}

Vec2 PointNumber::ScreenCenter() const {
  if (const auto* r = GetComponent<RectTransform>()) return r->ScreenRect().Center();
  return {};
}

float PointNumber::ScreenRadius() const {
  if (const auto* r = GetComponent<RectTransform>()) {
    glyph::Rect s = r->ScreenRect();
    // Half the shorter side keeps the circle inside the rect: 80 by 60 gives 30.
    return std::min(s.w, s.h) / 2;
  }
  return 0;
}

// The rim counts as inside. Without a RectTransform the radius is 0, so only the default centre
// itself matches.
bool PointNumber::Contains(Vec2 p) const { return Vec2::Distance(p, ScreenCenter()) <= ScreenRadius(); }

}  // namespace glyph

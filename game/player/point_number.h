// point_number.h: one dot of the drawing grid: its number, its look, dim or lit.
#pragma once
#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"

namespace glyph {

class Image;
class RectTransform;

class PointNumber : public Component {
 public:
  int32_t pointNumber = 0;       // the digit the patterns' codes use
  RectTransform* rect = nullptr; // taken at start; its local position is the dot's line point
  Image* MyImage = nullptr;      // the dot's image (its own when left empty)
  float originalApha = 1;        // the image's alpha at start: the dim look

  void Start() override;
  void OnDestroy() override;

  // The pointer came over the dot during a press: a visit, and the dot lights up.
  void OnPointerOver();
  void Select();
  void UnSelect();

  // Whether a screen point lies on the dot, and the dot's centre and radius on the screen.
  bool Contains(Vec2 screenPoint) const;
  Vec2 ScreenCenter() const;
  float ScreenRadius() const;

 private:
  Subscription<> onCheck_;
};

}  // namespace glyph

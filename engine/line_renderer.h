// line_renderer.h: a UI line: a polyline through points in the element's own space (origin at its
// pivot, y up, canvas units), drawn with round joints. Points are replaced at once or written one
// by one; hiding it is disabling the component or its object.
#pragma once
#include <vector>

#include "engine/ui.h"

namespace glyph {

class LineRenderer : public Graphic {
 public:
  LineRenderer() { raycastTarget = false; }  // a line never blocks the pointer from what lies below
  float width = 8;   // canvas units
  bool loop = false;

  int positionCount() const { return static_cast<int>(points_.size()); }
  void SetPositionCount(int count);  // keeps the first points, new ones at (0, 0)
  void SetPosition(int index, Vec2 point);  // ignored outside 0..positionCount-1
  void SetPosition(int index, Vec3 point) { SetPosition(index, Vec2{point.x, point.y}); }
  Vec2 GetPosition(int index) const;
  void SetPositions(std::vector<Vec2> points);
  const std::vector<Vec2>& positions() const { return points_; }

  void DrawUi(UiDrawContext& context, Rect screenRect) override;

 private:
  std::vector<Vec2> points_;
};

}  // namespace glyph

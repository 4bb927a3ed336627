// draw_list_paint.h: a draw list onto a raster, for every painter that works in memory (the
// desktop's own painter, the web page's): triangles with the sprite store's textures; texts go to
// the painter, which rasterises them its own way. A frame that differs from the last painted one
// in a few commands can be painted in the part of the picture they cover alone.
#pragma once
#include <functional>
#include <vector>

#include "engine/backend/software/raster.h"
#include "engine/draw_list.h"

namespace glyph {

// Pixels [x0, x1) x [y0, y1).
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  bool operator==(const PixelRect&) const = default;
};

// Sizes the raster to the list, clears it to the list's colour and draws every command in order.
void PaintDrawList(const DrawList& frame, Raster& raster,
                   const std::function<void(const DrawCommand&, Raster&)>& drawText);

// Where a text command paints (the painter's own measure), its pixels in the picture.
using TextBounds = std::function<PixelRect(const DrawCommand&)>;

// The parts of the picture where `now` may paint otherwise than `before`, as a few rectangles apart
// from each other: the bounds of the triangles and texts that differ, old and new; none when nothing
// does; the whole picture when the two differ in size, clear colour or number of commands, or when
// the parts would cover most of it.
std::vector<PixelRect> ChangedPixels(const DrawList& before, const DrawList& now, const TextBounds& textBounds);

// Paints `frame` within `parts` alone (rectangles that do not overlap), over a raster that holds
// the frame painted before it at the same size: the result is the whole frame's, pixel for pixel,
// when the parts hold every pixel where the two frames differ (ChangedPixels).
void PaintDrawListParts(const DrawList& frame, Raster& raster, const std::vector<PixelRect>& parts,
                        const std::function<void(const DrawCommand&, Raster&)>& drawText);

}  // namespace glyph

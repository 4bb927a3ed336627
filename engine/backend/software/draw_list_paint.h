// draw_list_paint.h: a draw list onto a raster, for every painter that works in memory (the
// desktop's own painter, the web page's): triangles with the sprite store's textures; texts go to
// the painter, which rasterises them its own way.
#pragma once
#include <functional>

#include "engine/backend/software/raster.h"
#include "engine/draw_list.h"

namespace glyph {

// Sizes the raster to the list, clears it to the list's colour and draws every command in order.
void PaintDrawList(const DrawList& frame, Raster& raster,
                   const std::function<void(const DrawCommand&, Raster&)>& drawText);

}  // namespace glyph

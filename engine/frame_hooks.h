// frame_hooks.h: the frame loop's calls into the UI and the renderer, kept in one place.
#pragma once
#include <vector>

#include "engine/draw_list.h"
#include "engine/input.h"

namespace glyph {

class World;

// After input: pointer down/up/drag go to the UI elements under the pointer (ui.cpp).
void DispatchPointerEvents(World& world, const std::vector<InputEvent>& events);
// Render: cameras and renderers from far to near, then the canvases (render.cpp).
void BuildFrame(World& world, DrawList& frame);

}  // namespace glyph

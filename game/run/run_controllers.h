// run_controllers.h: the run's controllers put into a game scene and dressed with its displays.
#pragma once
#include "game/display/run_hud.h"

namespace glyph {

class World;

// The scene's game controller (the one already in the scene, or a new one on the options'
// controller object) with its pause, dressed with the run's displays (display/run_hud.h).
RunHud BuildRunHud(World& world, const RunHudOptions& options = {});

}  // namespace glyph

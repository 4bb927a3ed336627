// placement_args.h: the placement settings of `place` and `picture`: --lines, --filter, --goal and
// --mode, each defaulting to the song's game scene when the level belongs to one.
#pragma once
#include <string>
#include <vector>

#include "game/level/level_authoring.h"
#include "game/level/placement_report.h"
#include "tools/glyphrun-author/level_args.h"

namespace glyph::author {

inline constexpr const char* kPlacementOptions =
    "  --lines L     the lines to place, 0 to 4 separated by commas\n"
    "  --filter F    NONE, ONE_EACH_TWO, SELECTED or ONE_EACH_TWO_SELECTED\n"
    "  --goal Z      a custom goal distance (world units) instead of the latest note's\n"
    "  --mode M      the obstacle mode, PANEL (default) or PATTERN\n"
    "Without --lines or --filter, the settings of the song's game scene whose level this is.\n";

// Fills `settings` (and `colours`, the scene's obstacle colours) from the flags and the scene.
// Returns an error text for wrong usage, "" when fine.
std::string ReadPlacementSettings(const ParsedArgs& args, const LevelAuthoring& level, PlacementSettings& settings,
                                  std::vector<Color>* colours = nullptr);

}  // namespace glyph::author

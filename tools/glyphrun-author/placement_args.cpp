// placement_args.cpp: reading placement settings from flags and the song's game scene.
#include "tools/glyphrun-author/placement_args.h"

#include <charconv>

#include "game/level/game_scenes.h"

namespace glyph::author {

// Fills the placement settings from flags first and from the level's game scene second. Lines and
// filter must come from one of the two, or an error text is returned; goal and mode keep the
// caller's values when nothing sets them. An error returns at once, so settings may be partly
// filled and colours is not yet written.
std::string ReadPlacementSettings(const ParsedArgs& args, const LevelAuthoring& level, PlacementSettings& settings,
                                  std::vector<Color>* colours) {
  const GameSceneSettings* scene = SceneOfLevel(level);
  std::string error;
  if (auto text = args.Get("--lines")) {
    auto lines = ParseLines(*text, error);
    if (!lines) return error;
    settings.lines = *lines;
  } else if (scene) {
    settings.lines = scene->lines;
  } else {
    return "expects --lines (no game scene uses this level)";
  }
  if (auto text = args.Get("--filter")) {
    auto filter = FilterModeFromString(*text);
    if (!filter) return "unknown filter '" + *text + "' (NONE, ONE_EACH_TWO, SELECTED or ONE_EACH_TWO_SELECTED)";
    settings.filter = *filter;
  } else if (scene) {
    settings.filter = scene->filter;
  } else {
    return "expects --filter (no game scene uses this level)";
  }
  if (auto text = args.Get("--goal")) {
    float z = 0;
    // The end check refuses text with anything after the number, such as "12m".
    auto r = std::from_chars(text->data(), text->data() + text->size(), z);
    if (r.ec != std::errc() || r.ptr != text->data() + text->size()) return "--goal takes a number, not '" + *text + "'";
    settings.customGoal = z;
  } else if (scene && scene->useCustomGoal && !args.Has("--lines")) {
    // The scene's goal is used only together with the scene's lines. With --lines given,
    // customGoal stays unset by this function unless --goal is given too.
    settings.customGoal = scene->customGoal;
  }
  if (auto text = args.Get("--mode")) {
    auto mode = ObstacleModeFromString(*text);
    if (!mode) return "unknown mode '" + *text + "' (PANEL or PATTERN)";
    settings.mode = *mode;
  }
  if (colours) {
    *colours = scene ? scene->obstacleColors
                     : std::vector<Color>{Color::FromHex(0x4fc3f7), Color::FromHex(0xffd54f), Color::FromHex(0xf06292)};
  }
  return "";
}

}  // namespace glyph::author

// selection_scene.h: the song selection scene "LevelSelect": the card list on the left (it scrolls
// when the cards do not fit: mouse wheel, a drag on the list, Up/Down), the selected song's panel
// on the right with the mode carousel (its own swipe zone, apart from the list), the action
// buttons, the currency and the settings, over a quiet road. A chosen song is reached through the
// scene navigator and the loading scene.
//
// Its parts, each in its own file: the card list (card_list.h), a card's view (song_card_view.h),
// the keys (selection_controls.h); this file lays the screen out.
#pragma once
#include <string_view>

#include "engine/scene_manager.h"
#include "game/selection/card_list.h"
#include "game/selection/selection_controls.h"
#include "game/shell/scene_names.h"

namespace glyph {

class World;

inline constexpr std::string_view kSelectionScene = kLevelSelectScene;

// The selection scene's rewarded-video trigger is a VideoAddUnit on its canvas; this is the test
// mode it is made with (a debug setting: the simulator's bot takes the reward at once, no video).
struct SelectionVideoUnit {
  static inline bool testmode = false;
};

SceneDefinition SelectionSceneDefinition();
void BuildSelectionScene(World& world);

}  // namespace glyph

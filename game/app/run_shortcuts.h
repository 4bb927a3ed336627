// run_shortcuts.h: the desktop's keys in a game scene and the way back to the song list. Space
// (or Return) is a tap on the road, so it starts the run and completes a revive like a press does;
// Escape or P pauses and resumes; while paused H opens the shape chart (H or Escape close it); on
// the revive offer Space asks for the revive; on the panels with RETRY and MENU (pause, the final
// game-over panel, the result) R presses RETRY and M presses MENU (Escape too, once the run is
// over). A key presses the panel's own button, so it waits for the panel's guard as a click does.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "game/display/run_hud.h"

namespace glyph {

class Text;
class World;

class RunShortcuts : public Component {
 public:
  RunHud hud;
  Text* hint = nullptr;            // a line at the bottom of the screen saying what the keys do
  // Where Space taps: the road above the figure, clear of every control and of the panel.
  static constexpr Vec2 kRoadTapPoint{640, 330};

  void Update() override;

  // Whether the run is over for good on screen: the result, or the final game-over panel.
  bool AtEndScreen() const;

 private:
  void Tap();
  std::string HintText() const;
  bool tapHeld_ = false;  // a Space tap is down: it lifts at the next frame, so the press is held once
};

// Adds the shortcuts and their hint line to a dressed game scene.
RunShortcuts* AddRunShortcuts(World& world, const RunHud& hud);

// Leaves the game scene for the song list through the navigator: game time runs again and the
// listener plays.
void ReturnToSongList(World& world);

}  // namespace glyph

// run_shortcuts.h: the desktop's keys in a game scene and the way back to the song list. Space
// (or Return) is a tap on the road, so it starts the run and completes a revive like a press does;
// Escape or P pauses and resumes; while paused H opens the shape chart (H or Escape close it); on
// the revive offer Space asks for the revive; once the run is
// over (result screen, or the final game-over panel) a click or Space goes back to the list.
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
  float endScreenDelay = 2.5f;     // real seconds an end screen stays before a click leaves it
  // Where Space taps: the road above the figure, clear of every control and of the panel.
  static constexpr Vec2 kRoadTapPoint{640, 330};

  void Update() override;

  // Whether the run is over for good on screen: the result, or the final game-over panel.
  bool AtEndScreen() const;

 private:
  void Tap();
  std::string HintText() const;
  float endShown_ = 0;  // real seconds the end screen has been up
  bool tapHeld_ = false;  // a Space tap is down: it lifts at the next frame, so the press is held once
};

// Adds the shortcuts and their hint line to a dressed game scene.
RunShortcuts* AddRunShortcuts(World& world, const RunHud& hud);

// Leaves the game scene for the song list through the navigator: game time runs again and the
// listener plays.
void ReturnToSongList(World& world);

}  // namespace glyph

// run_hud_views.h: the small behaviours of the run's displays that follow the run's state: the
// start panel's wording and fade, the combo counter's pop, the pause button's visibility.
#pragma once
#include "engine/component.h"

namespace glyph {

class Animator;
class AlphaGroup;
class GameObject;
class Text;

// On the start panel: "Click or press Space to start" before the run, "Click or press Space to continue" while a revive waits; its
// animation fades it out when the trigger "Play" fires and shows it again each time it is shown.
class StartPanelView : public Component {
 public:
  Text* title = nullptr;
  Text* subtitle = nullptr;
  void OnEnable() override;
  void Start() override;  // the song's name is known once the run has read its carrier

 private:
  void Refresh();
};
// The start panel's animation: states "Shown" and "Play" (a half-second fade), on real time.
void AddStartPanelAnimation(Animator& animator, AlphaGroup& group);

// The combo counter's animation: hidden until "InCombo", a pop at each "ComboUp".
void AddComboAnimation(Animator& animator, AlphaGroup& group);

// Keeps the pause button out of the way while paused, while the game-over card is up and once the
// song is cleared; and the drawing panel (with its NEXT card) while the game-over card or the
// result screen is up, so their buttons never sit over the dots.
class HudView : public Component {
 public:
  GameObject* pauseButton = nullptr;
  GameObject* drawingPanel = nullptr;
  GameObject* startPanel = nullptr;  // put away while paused: the pause card stands over it
  void LateUpdate() override;

 private:
  bool startPutAway_ = false;
};

}  // namespace glyph

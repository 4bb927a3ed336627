// press_guard.h: a panel that appears by itself (the final game-over panel, the result) holds its
// buttons for a moment of real time, so a press meant for what stood there before never lands on
// one of them; the run's keys for the panel wait for the same moment.
#pragma once
#include <vector>

#include "engine/component.h"

namespace glyph {

class Button;

class PressGuard : public Component {
 public:
  float seconds = 0.5f;          // real seconds after each showing
  std::vector<Button*> buttons;  // held: not interactable until the moment has passed

  bool holding() const { return shown_ < seconds; }
  void OnEnable() override;
  void Update() override;

 private:
  void Hold(bool held);
  float shown_ = 0;
};

}  // namespace glyph

// revive_countdown.h: the countdown on the game-over display. It shows how far the figure got and
// counts down, in real time, the seconds left to ask for a revive; then the final panel shows.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/routine.h"

namespace glyph {

class Image;
class ProgressManager;
class Text;

class GameOverTimer : public Component {
 public:
  float total_time = 5;                      // seconds the revive offer stays up
  Image* countdown_circle = nullptr;         // the ring that empties as time runs out
  Text* countdown_text = nullptr;            // the seconds left
  GameObject* RevivePanel = nullptr;         // the revive offer with its revive control
  GameObject* GameOverPanel = nullptr;       // the final game-over panel, once the offer ran out
  ProgressManager* progress_manager = nullptr;  // the game controller's one when not set
  Image* ProgressImage = nullptr;            // the share of the song covered
  Text* PercentageText = nullptr;            // that share as "25.0%"

  // Each showing starts a fresh countdown; hiding the display stops it.
  void OnEnable() override;

  // The texts the countdown writes: whole seconds left (nothing for a value that rounds to 0, "0"
  // below one second) and a share of 0..1 as a percentage with one decimal.
  static std::string SecondsText(float remaining);
  static std::string PercentText(float share);

 private:
  Routine Countdown();
};

}  // namespace glyph

// watch_buttons.h: WATCH LAST and WATCH BEST for the song and mode on screen, each shown while a
// kept run of that kind is there to watch (asked again whenever a run is kept or the song or mode
// on screen changes).
#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/component.h"
#include "game/core/replay_offer.h"

namespace glyph {

class Button;

class WatchButtons : public Component {
 public:
  Button* last = nullptr;
  Button* best = nullptr;
  // The song and mode on screen (an empty song: none, nothing offered).
  std::function<std::pair<std::string, LEVEL_OBSTACLES>()> subject;
  // Where the window goes once the run has been watched (empty: it stays on the run's end).
  std::string returnScene;
  // Whether the buttons may show at all now (the card's other actions decide: a locked song has
  // nothing to watch); unset: always.
  std::function<bool()> allowed;

  void Start() override;
  void Update() override;

 private:
  void Wire(Button* button, KeptRun which);
  std::pair<std::string, LEVEL_OBSTACLES> asked_{"", LEVEL_OBSTACLES::PANEL};
  uint64_t keptSeen_ = UINT64_MAX;
  bool hasLast_ = false, hasBest_ = false;
};

}  // namespace glyph

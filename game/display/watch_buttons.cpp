// watch_buttons.cpp: the offer to watch a kept run again.
#include "game/display/watch_buttons.h"

#include "engine/game_object.h"
#include "engine/ui.h"

namespace glyph {

// Offers the last and best kept runs of whatever song and mode the subject names, showing each
// button only when such a run exists. The subject is asked again at the press, so a button wired
// once follows a changing selection.
void WatchButtons::Wire(Button* button, KeptRun which) {
  if (!button) return;
  button->onClick.Add([this, which] {
    if (!subject) return;
    const auto [song, mode] = subject();
    if (!song.empty()) ReplayOffer::Watch(song, mode, which, returnScene);
  });
}

void WatchButtons::Start() {
  Wire(last, KeptRun::Last);
  Wire(best, KeptRun::Best);
  Update();
}

void WatchButtons::Update() {
  const auto now = subject ? subject() : std::pair<std::string, LEVEL_OBSTACLES>{"", LEVEL_OBSTACLES::PANEL};
  // The stored answers hold only for this song, mode and value of ReplayOffer::kept, so a change
  // in any of them asks again.
  if (now != asked_ || ReplayOffer::kept != keptSeen_) {
    // The replays folder is read only when something changed, never every frame.
    asked_ = now;
    keptSeen_ = ReplayOffer::kept;
    hasLast_ = !now.first.empty() && ReplayOffer::Has(now.first, now.second, KeptRun::Last);
    hasBest_ = !now.first.empty() && ReplayOffer::Has(now.first, now.second, KeptRun::Best);
  }
  // With no allowed function set, the kept runs alone decide.
  const bool shown = !allowed || allowed();
  if (last && last->gameObject()->activeSelf() != (shown && hasLast_)) last->gameObject()->SetActive(shown && hasLast_);
  if (best && best->gameObject()->activeSelf() != (shown && hasBest_)) best->gameObject()->SetActive(shown && hasBest_);
}

}  // namespace glyph

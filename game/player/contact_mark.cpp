// contact_mark.cpp: show, fade, hide.
#include "game/player/contact_mark.h"

#include <algorithm>

#include "engine/render.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/pictures/cue_marks.h"

namespace glyph {

// Show starts or restarts a countdown that Update runs down, fading and growing the mark until it
// hides; without a sprite only the countdown runs.
void ContactMark::Show(bool pass) {
  pass_ = pass;
  left_ = seconds;
  if (!sprite) return;
  RegisterCueMarks();
  sprite->sprite = Sprite{CueMark(pass)};
  const CuePalette palette = CurrentCueColours();
  sprite->color = pass ? palette.pass : palette.miss;
  sprite->SetEnabled(true);
  if (word) {
    word->sprite = Sprite{kCueMissWord};
    word->color = palette.miss;
    // A pass soon after a miss also hides a word still showing.
    word->SetEnabled(!pass);
  }
}

void ContactMark::Update() {
  if (left_ <= 0) return;
  left_ -= Time::deltaTime();
  if (!sprite) return;
  if (left_ <= 0) {
    sprite->SetEnabled(false);
    if (word) word->SetEnabled(false);
    return;
  }
  // With half the time left the mark has alpha 0.5 and scale 1.15, while the word, at min(1, 2 *
  // 0.5), is still opaque.
  sprite->color.a = left_ / seconds;
  if (word) word->color.a = std::min(1.0f, 2 * left_ / seconds);  // the word holds, then fades
  sprite->transform().localScale = Vec3{1, 1, 1} * (1.0f + 0.3f * (1 - left_ / seconds));
}

}  // namespace glyph

// message_timers.h: components that take a short-lived object away a set time after it is shown,
// by deactivating it (back to its pool) or destroying it. Their delays count game time.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/sprite.h"

namespace glyph {

class Image;

class RemoveAfterTimer : public Component {
 public:
  bool destroy = false;         // dismissing destroys; otherwise it deactivates
  float Timer = 1;              // seconds of game time
  bool callWhenEnabled = true;  // schedule the dismissal at each activation

  void Dissmiss();
  void OnEnable() override;

 private:
  Routine DismissLater();
};

class DestroyAfterTime : public Component {
 public:
  float time = 1;                  // seconds of game time
  bool deactivateInstead = false;  // deactivate instead of destroying

  void DestroyObj();
  void OnEnable() override;

 private:
  Routine DestroyLater();
};

// On the praise prompt: a random picture at each activation.
class ChangeMessageImage : public Component {
 public:
  std::vector<Sprite> message_sprites;  // non-empty
  Image* message_image = nullptr;

  void ChangeImage();
  const Sprite& GetRandomSprite() const;
  void OnEnable() override;
};

}  // namespace glyph

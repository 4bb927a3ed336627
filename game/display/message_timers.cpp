// message_timers.cpp: timed dismissal of overlays and the prompt's random picture.
#include "game/display/message_timers.h"

#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/game_utility.h"

namespace glyph {

// The delays run as routines of the component: a deactivation stops them, so an instance taken
// from the pool again schedules afresh and is never dismissed by an old timer.
void RemoveAfterTimer::OnEnable() {
  if (callWhenEnabled) StartCoroutine(DismissLater());
}

Routine RemoveAfterTimer::DismissLater() {
  co_await WaitForSeconds(Timer);
  Dissmiss();
}

void RemoveAfterTimer::Dissmiss() {
  if (destroy) world().Destroy(gameObject());
  else gameObject()->SetActive(false);
}

void DestroyAfterTime::OnEnable() { StartCoroutine(DestroyLater()); }

Routine DestroyAfterTime::DestroyLater() {
  co_await WaitForSeconds(time);
  DestroyObj();
}

void DestroyAfterTime::DestroyObj() {
  if (deactivateInstead) gameObject()->SetActive(false);
  else world().Destroy(gameObject());
}

void ChangeMessageImage::OnEnable() { ChangeImage(); }

const Sprite& ChangeMessageImage::GetRandomSprite() const { return GameUtility::GetRandomElementInArray(message_sprites); }

void ChangeMessageImage::ChangeImage() {
  if (message_image && !message_sprites.empty()) message_image->sprite = GetRandomSprite();
}

}  // namespace glyph

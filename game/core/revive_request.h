// revive_request.h: what the revive control asks of the scene's rewarded-video trigger. The ad
// services implement it on the object named "GameCanvas"; a scene without one grants the revive at
// once through the same call a watched video makes (GameController::BeginReviveProccess).
#pragma once
#include "engine/event.h"

namespace glyph {

class RewardedVideoTrigger {
 public:
  virtual ~RewardedVideoTrigger() = default;
  // Whether a video can be shown now.
  virtual bool ServiceAvailable() const = 0;
  // Shows a video; OnRewardWATCHED follows only when it was watched to the end.
  virtual void CallAd() = 0;
  // Raised once, on the main thread, when the player has earned the reward.
  Event<> OnRewardWATCHED;
};

}  // namespace glyph

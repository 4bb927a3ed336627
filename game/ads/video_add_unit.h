// video_add_unit.h: the rewarded-video trigger of a scene that offers rewards (the song list's
// video-locked songs, the revive on "GameCanvas"): the video service's events become three plain
// events, and the game is silent while the video plays.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/service_link.h"

namespace glyph {

class VideoAddUnit : public Component {
 public:
  Event<> OnRewardWATCHED;  // the player earned the reward
  Event<> OnReardClosed;    // the video closed
  Event<> OnRewardFailed;   // the video failed to show
  bool testmode = false;    // rewards at once without an ad; no service counts as available
  // What this unit's videos are about, for their analytics events (the scene is the screen): the
  // song concerned and what the video is for (AdsContext::ADS_TYPE_UNLOCKSONG, ..._CONTINUE).
  std::string songId, songName, purpose;

  // With a service, whether it has a video now; without one, testmode.
  bool ServiceAvailable() const;
  // Shows a video (the game muted first), or in testmode grants the reward at once.
  void CallAd();
  void WatchedAction(const std::string& name, const std::string& reward, int amount);
  void ClosedAction();
  void FailedAction(const std::string& failure_reason);

  void Start() override;
  void OnDestroy() override;

 private:
  // The player's saved volume, which every outcome of a video brings back.
  static void RestoreVolume();
  ServiceLink<IVideoAds> ads_sevice;
  Event<std::string, std::string, int>::Token watchedToken_ = 0;
  Event<>::Token closedToken_ = 0;
  Event<std::string>::Token failedToken_ = 0;
};

}  // namespace glyph

// ironsource_rewarded_video.h: the service behind IVideoAds: the ad network's rewarded-video
// callbacks become the contract's event slots and the "videoads_" analytics events.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/ads_context.h"
#include "game/ads/network/house_ad_network.h"

namespace glyph {

class IronSourceRewardedVideo : public Component, public IVideoAds {
 public:
  std::string DynamicUserId;  // exposed, never used

  void ShowRewardedVideo() override;
  void ShowRewardedVideo(const std::string& adPlacement) override;
  bool RewardedVideoAvailability() const override { return rewardedVideoAvailability_; }
  void LogVideoAds(const std::string& eventName) override;
  AdsContext& Context() override { return m_context; }
  Event<>& onVideoAdsOpenedEvent() override { return onVideoAdsOpenedEvent_; }
  Event<>& onVideoAdsClosedEvent() override { return onVideoAdsClosedEvent_; }
  Event<std::string, std::string, int>& onVideoAdRewardedEvent() override { return onVideoAdRewardedEvent_; }
  Event<std::string>& onVideoAdShowFailedEvent() override { return onVideoAdShowFailedEvent_; }
  std::unique_ptr<AdPlacement> GetPlacement(const std::string& placementName) override;

  void Start() override;      // network-state tracking on, then the eight subscriptions
  void OnDestroy() override;  // the same eight withdrawn

 private:
  AdsContext m_context;
  Event<> onVideoAdsOpenedEvent_;
  Event<> onVideoAdsClosedEvent_;
  Event<std::string, std::string, int> onVideoAdRewardedEvent_;
  Event<std::string> onVideoAdShowFailedEvent_;
  bool rewardedVideoAvailability_ = false;

  Subscription<> opened_, closed_;
  Subscription<bool> availability_;
  Subscription<> started_, ended_;
  Subscription<AdNetworkPlacementInfo> rewarded_;
  Subscription<AdNetworkError> showFailed_;
  Subscription<AdNetworkPlacementInfo> clicked_;
};

}  // namespace glyph

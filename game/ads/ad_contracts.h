// ad_contracts.h: what game code may ask of the ad services it finds in the service container:
// show and load operations, availability, and event slots the services raise on the main thread.
// The services outlive every scene: a subscriber removes its handlers when it goes away.
#pragma once
#include <memory>
#include <string>

#include "engine/event.h"

namespace glyph {

class AdsContext;

// The ad network's settings for a placement.
struct AdPlacement {
  std::string PlacementName;
  std::string RewardName;
  int RewardAmount = 0;
};

enum class BannerPosition { TOP = 1, BOTTOM = 2 };
const char* ToString(BannerPosition position);

class IVideoAds {
 public:
  virtual ~IVideoAds() = default;
  virtual void ShowRewardedVideo() = 0;                                 // default placement
  virtual void ShowRewardedVideo(const std::string& adPlacement) = 0;
  virtual bool RewardedVideoAvailability() const = 0;
  virtual void LogVideoAds(const std::string& eventName) = 0;
  virtual AdsContext& Context() = 0;
  virtual Event<>& onVideoAdsOpenedEvent() = 0;
  virtual Event<>& onVideoAdsClosedEvent() = 0;
  virtual Event<std::string, std::string, int>& onVideoAdRewardedEvent() = 0;  // placement, reward, amount
  virtual Event<std::string>& onVideoAdShowFailedEvent() = 0;                   // error description
  virtual std::unique_ptr<AdPlacement> GetPlacement(const std::string& placementName) = 0;
};

class IInterstitialAds {
 public:
  virtual ~IInterstitialAds() = default;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& placementName) = 0;
  virtual void LogFullAds(const std::string& eventName) = 0;
  virtual AdsContext& Context() = 0;
  virtual Event<std::string>& onInterstitialAdLoadFailedEvent() = 0;
  virtual Event<std::string>& onInterstitialAdShowFailedEvent() = 0;
  virtual Event<>& onInterstitialAdShowSucceededEvent() = 0;
  virtual Event<>& onInterstitialAdReadyEvent() = 0;
  virtual bool IsInterstitialReady() const = 0;  // asks the ad network now
  virtual Event<>& onInterstitialAdClosedEvent() = 0;
};

class IBannerAds {
 public:
  virtual ~IBannerAds() = default;
  virtual void LoadBanner(BannerPosition position) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowBanner() = 0;
};

}  // namespace glyph

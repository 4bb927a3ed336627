// fake_video_service.h: a rewarded-video service the test holds in its hand, behind the scene's
// real trigger (VideoAddUnit): available or not, rewarding inside the show request (rewardAtOnce)
// or when the test raises `rewarded`; it counts the shows it was asked for.
#pragma once
#include <memory>
#include <string>

#include "engine/event.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/ads_context.h"
#include "game/services/service_registry.h"

namespace glyph::test {

struct FakeVideoService : PlainService, IVideoAds {
  bool available = true;
  bool rewardAtOnce = false;
  int shown = 0;
  AdsContext context;
  Event<> opened, closed;
  Event<std::string, std::string, int> rewarded;
  Event<std::string> failed;
  void ShowRewardedVideo() override {
    ++shown;
    if (rewardAtOnce) rewarded.Raise("DefaultRewardedVideo", "Song", 1);
  }
  void ShowRewardedVideo(const std::string&) override { ShowRewardedVideo(); }
  bool RewardedVideoAvailability() const override { return available; }
  void LogVideoAds(const std::string&) override {}
  AdsContext& Context() override { return context; }
  Event<>& onVideoAdsOpenedEvent() override { return opened; }
  Event<>& onVideoAdsClosedEvent() override { return closed; }
  Event<std::string, std::string, int>& onVideoAdRewardedEvent() override { return rewarded; }
  Event<std::string>& onVideoAdShowFailedEvent() override { return failed; }
  std::unique_ptr<AdPlacement> GetPlacement(const std::string&) override { return nullptr; }
};

}  // namespace glyph::test

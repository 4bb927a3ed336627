// ironsource_rewarded_video.cpp: the rewarded-video handlers and the show requests.
#include "game/ads/ironsource_rewarded_video.h"

#include "engine/log.h"
#include "game/ads/ad_event_log.h"
#include "game/ads/safe_invoke.h"
#include "game/services/bootstrap.h"
#include "game/services/development.h"

namespace glyph {
namespace {
// Carries rewarded-video traffic both ways between HouseAdNetwork and the game. Start subscribes
// handlers that turn network callbacks into contract events, analytics events or log lines, and
// OnDestroy withdraws them. The two ShowRewardedVideo overloads pass the song in play to the
// network and request the video; what became of it arrives later through those handlers. The
// analytics events go through LogVideoAds, which reads m_context as it stands when the event is
// sent, so the context must be filled in before a show.
constexpr const char* kNoVideo = "IronSourceRewardedVideo: the ad network reports no rewarded video available";
}  // namespace

void IronSourceRewardedVideo::Start() {
  HouseAdNetwork::ShouldTrackNetworkState(true);
  auto& cb = HouseAdNetwork::RewardedVideo();
  // Analytics is sent before the listeners run, so the show event precedes anything they log
  // themselves.
  opened_ = Subscription<>(cb.opened, [this] {
    LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW);
    SafeInvolke(onVideoAdsOpenedEvent_);
  });
  // A close by itself proves no reward: an ad closed before its end raises closed without ended or
  // rewarded.
  closed_ = Subscription<>(cb.closed, [this] { SafeInvolke(onVideoAdsClosedEvent_); });
  availability_ = Subscription<bool>(cb.availabilityChanged, [this](bool available) {
    rewardedVideoAvailability_ = available;
    Development::Log(std::string("IronSourceRewardedVideo: RewardedVideoAvailabilityChangedEvent: ") +
                     (available ? "True" : "False"));
  });
  started_ = Subscription<>(cb.started, [] { Development::Log("IronSourceRewardedVideo: RewardedVideoAdStartedEvent"); });
  ended_ = Subscription<>(cb.ended, [this] { LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_FINISH); });
  rewarded_ = Subscription<AdNetworkPlacementInfo>(cb.rewarded, [this](const AdNetworkPlacementInfo& placement) {
    Development::Log("IronSourceRewardedVideo: RewardedVideoAdRewardedEvent");
    SafeInvolke(onVideoAdRewardedEvent_, placement.placementName, placement.rewardName, placement.rewardAmount);
  });
  showFailed_ = Subscription<AdNetworkError>(cb.showFailed, [this](const AdNetworkError& error) {
    LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW_FAILED);
    SafeInvolke(onVideoAdShowFailedEvent_, error.description);
  });
  clicked_ = Subscription<AdNetworkPlacementInfo>(
      cb.clicked, [this](const AdNetworkPlacementInfo&) { LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_CLICK); });
}

// The handlers capture this, while the network's callback slots are statics that outlive the
// component, so a subscription left in place would call into a destroyed object.
void IronSourceRewardedVideo::OnDestroy() {
  opened_.Reset();
  closed_.Reset();
  availability_.Reset();
  started_.Reset();
  ended_.Reset();
  rewarded_.Reset();
  showFailed_.Reset();
  clicked_.Reset();
}

// Without a video the request still goes out, so the network answers with showFailed and the miss
// also reaches onVideoAdShowFailedEvent.
void IronSourceRewardedVideo::ShowRewardedVideo() {
  // The request goes out first and the missing video is reported after it; whether there was one
  // is read as the request leaves, since the request itself takes the video it shows.
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW_READY);
  HouseAdNetwork::SetSongInPlay(m_context.SongId);  // the video promotes another of our songs
  const bool available = HouseAdNetwork::IsRewardedVideoAvailable();
  HouseAdNetwork::ShowRewardedVideo();
  if (!available) {
    LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW_NOTREADY);
    Log::Info(kNoVideo);
  }
}

void IronSourceRewardedVideo::ShowRewardedVideo(const std::string& adPlacement) {
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW_READY);
  // Here a missing video ends the matter locally: no request is sent, so no showFailed callback
  // follows.
  if (HouseAdNetwork::IsRewardedVideoAvailable()) {
    HouseAdNetwork::SetSongInPlay(m_context.SongId);
    HouseAdNetwork::ShowRewardedVideo(adPlacement);
    return;
  }
  LogVideoAds(VideoAdsEventTypes::EVENT_VIDEOADS_SHOW_NOTREADY);
  Log::Info(kNoVideo);
}

// Returns null for a name the network's settings do not list; otherwise the caller owns a fresh
// copy.
std::unique_ptr<AdPlacement> IronSourceRewardedVideo::GetPlacement(const std::string& placementName) {
  auto info = HouseAdNetwork::GetPlacementInfo(placementName);
  if (!info) return nullptr;
  return std::make_unique<AdPlacement>(AdPlacement{info->placementName, info->rewardName, info->rewardAmount});
}

void IronSourceRewardedVideo::LogVideoAds(const std::string& eventName) {
  IAnalytics* analytics = Bootstrap::GetService<IAnalytics>();
  // A missing provider costs only the event; the show or callback that asked for it carries on.
  if (!analytics) {
    Log::Error("Missing an analytics provider");
    return;
  }
  analytics->LogEvent(eventName, AdEventParameters(m_context, true));
}

}  // namespace glyph

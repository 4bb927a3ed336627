// video_add_unit.cpp: asking for a rewarded video and turning its outcome into the unit's events.
#include "game/ads/video_add_unit.h"

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "game/ads/ad_event_log.h"
#include "game/progress/player_data.h"
#include "game/services/bootstrap.h"

namespace glyph {

// Turns the video service's events into this unit's own three and mutes the game around a video.
// Start takes the service from the bootstrap and subscribes three handlers, whose tokens OnDestroy
// hands back. CallAd checks availability, fills the service's context, mutes and shows the video;
// the outcome comes back through WatchedAction, ClosedAction or FailedAction, each of which
// restores the volume. Without a service nothing is subscribed, and only testmode can raise a
// reward from CallAd.
void VideoAddUnit::Start() {
  if (!Bootstrap::Instance) {
    Log::Info("No bootstrap in scene, ads not working");
    return;
  }
  ads_sevice.Reset(Bootstrap::GetService<IVideoAds>());
  IVideoAds* service = ads_sevice.get();
  if (!service) return;
  watchedToken_ = service->onVideoAdRewardedEvent().Add(
      [this](const std::string& n, const std::string& r, int a) { WatchedAction(n, r, a); });
  closedToken_ = service->onVideoAdsClosedEvent().Add([this] { ClosedAction(); });
  failedToken_ = service->onVideoAdShowFailedEvent().Add([this](const std::string& why) { FailedAction(why); });
}

// The handlers capture this unit, so they must leave the service's lists before it goes. If the
// service went first, the link yields null and there is nothing left to remove from.
void VideoAddUnit::OnDestroy() {
  if (IVideoAds* service = ads_sevice.get()) {
    service->onVideoAdRewardedEvent().Remove(watchedToken_);
    service->onVideoAdsClosedEvent().Remove(closedToken_);
    service->onVideoAdShowFailedEvent().Remove(failedToken_);
  }
  ads_sevice.Reset(nullptr);
}

bool VideoAddUnit::ServiceAvailable() const {
  if (IVideoAds* service = ads_sevice.get()) return service->RewardedVideoAvailability();
  return testmode;
}

void VideoAddUnit::CallAd() {
  if (!ServiceAvailable()) return;
  if (testmode) {
    OnRewardWATCHED.Raise();
    return;
  }
  IVideoAds* service = ads_sevice.get();
  if (!service) return;
  FillAdsContext(service->Context(), world().scenes().GetActiveScene().name, songId, songName, purpose);
  // Silent before the video asks for the screen, so no note of the game plays over its start.
  AudioListener::SetVolume(0);
  service->ShowRewardedVideo();
}

void VideoAddUnit::WatchedAction(const std::string&, const std::string&, int) {
  OnRewardWATCHED.Raise();
  RestoreVolume();
}

void VideoAddUnit::ClosedAction() {
  OnReardClosed.Raise();
  RestoreVolume();
}

void VideoAddUnit::FailedAction(const std::string& failure_reason) {
  RestoreVolume();
  OnRewardFailed.Raise();
  Log::Info(failure_reason);
}

void VideoAddUnit::RestoreVolume() {
  // Without a PlayerData instance the volume goes back to full.
  AudioListener::SetVolume(PlayerData::Instance ? PlayerData::Instance->AudioVolume() : 1.0f);
}

}  // namespace glyph

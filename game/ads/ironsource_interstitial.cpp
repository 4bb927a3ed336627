// ironsource_interstitial.cpp: the interstitial service's handlers and operations.
#include "game/ads/ironsource_interstitial.h"

#include "engine/log.h"
#include "game/ads/ad_event_log.h"
#include "game/ads/safe_invoke.h"
#include "game/services/bootstrap.h"

namespace glyph {

// Relays the network's interstitial callbacks to the contract's event slots and logs each stage to
// analytics. OnEnable subscribes and OnDisable withdraws, so callbacks arrive only between the
// two. Loads and shows go directly to the network, and their results come back through these
// handlers. The shared context supplies the events' parameters and the song id given to the
// network before a show.
void IronSourceInterstitial::OnEnable() {
  auto& cb = HouseAdNetwork::Interstitial();
  ready_ = Subscription<>(cb.ready, [this] {
    SafeInvolke(onInterstitialAdReadyEvent_);
    LogFullAds(FullAdsTypes::EVENT_FULLADS_REQUEST_SUCCESS);
  });
  loadFailed_ = Subscription<AdNetworkError>(cb.loadFailed, [this](const AdNetworkError& error) {
    LogFullAds(FullAdsTypes::EVENT_FULLADS_REQUEST_FAILED);
    SafeInvolke(onInterstitialAdLoadFailedEvent_, error.description);
  });
  showSucceeded_ = Subscription<>(cb.showSucceeded, [this] {
    SafeInvolke(onInterstitialAdShowSucceededEvent_);
    LogFullAds(FullAdsTypes::EVENT_FULLADS_SHOW);
  });
  showFailed_ = Subscription<AdNetworkError>(cb.showFailed, [this](const AdNetworkError& error) {
    // Code 509 is logged as "fullads_show_notready" and any other code as "fullads_show_failed";
    // subscribers get the same slot and the description in both cases.
    LogFullAds(error.code == kNotReadyCode ? FullAdsTypes::EVENT_FULLADS_SHOW_NOTREADY : FullAdsTypes::EVENT_FULLADS_SHOW_FAILED);
    SafeInvolke(onInterstitialAdShowFailedEvent_, error.description);
  });
  clicked_ = Subscription<>(cb.clicked, [this] { LogFullAds(FullAdsTypes::EVENT_FULLADS_CLICK); });
  opened_ = Subscription<>(cb.opened, [] {});
  closed_ = Subscription<>(cb.closed, [this] {
    // Logged before the slot is raised, so a subscriber that rewrites the context on close cannot
    // alter this event.
    LogFullAds(FullAdsTypes::EVENT_FULLADS_FINISH);
    SafeInvolke(onInterstitialAdClosedEvent_);
  });
}

void IronSourceInterstitial::OnDisable() {
  ready_.Reset();
  loadFailed_.Reset();
  showSucceeded_.Reset();
  showFailed_.Reset();
  clicked_.Reset();
  opened_.Reset();
  closed_.Reset();
}

void IronSourceInterstitial::LoadInterstitial() {
  // Logged ahead of the call so that the request precedes its success or failure event, even if
  // the network answers at once.
  LogFullAds(FullAdsTypes::EVENT_FULLADS_REQUEST);
  HouseAdNetwork::LoadInterstitial();
}

// The interstitial promotes another song than the one the context is about (the run's, on leaving it).
void IronSourceInterstitial::ShowInterstitial() {
  HouseAdNetwork::SetSongInPlay(m_context.SongId);
  HouseAdNetwork::ShowInterstitial();
}
void IronSourceInterstitial::ShowInterstitial(const std::string& placementName) {
  HouseAdNetwork::SetSongInPlay(m_context.SongId);
  HouseAdNetwork::ShowInterstitial(placementName);
}

void IronSourceInterstitial::LogFullAds(const std::string& eventName) {
  IAnalytics* analytics = Bootstrap::GetService<IAnalytics>();
  if (!analytics) {
    Log::Warning("Missing an analytics provider");
    return;
  }
  // False leaves out "type", which only rewarded videos have.
  analytics->LogEvent(eventName, AdEventParameters(m_context, false));
}

}  // namespace glyph

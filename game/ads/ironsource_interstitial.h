// ironsource_interstitial.h: the service behind IInterstitialAds: requests and shows interstitials,
// relays the ad network's interstitial callbacks to the contract's slots and sends the "fullads_"
// analytics events. It holds no ad state: readiness is asked of the network at each read.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/ads_context.h"
#include "game/ads/network/house_ad_network.h"

namespace glyph {

class IronSourceInterstitial : public Component, public IInterstitialAds {
 public:
  // The show failure the network reports when no interstitial is loaded.
  static constexpr int kNotReadyCode = 509;

  void LoadInterstitial() override;
  void ShowInterstitial() override;
  void ShowInterstitial(const std::string& placementName) override;
  void LogFullAds(const std::string& eventName) override;
  AdsContext& Context() override { return m_context; }
  Event<std::string>& onInterstitialAdLoadFailedEvent() override { return onInterstitialAdLoadFailedEvent_; }
  Event<std::string>& onInterstitialAdShowFailedEvent() override { return onInterstitialAdShowFailedEvent_; }
  Event<>& onInterstitialAdShowSucceededEvent() override { return onInterstitialAdShowSucceededEvent_; }
  Event<>& onInterstitialAdReadyEvent() override { return onInterstitialAdReadyEvent_; }
  bool IsInterstitialReady() const override { return HouseAdNetwork::IsInterstitialReady(); }
  Event<>& onInterstitialAdClosedEvent() override { return onInterstitialAdClosedEvent_; }

  void OnEnable() override;   // the seven subscriptions
  void OnDisable() override;  // withdrawn

 private:
  Event<std::string> onInterstitialAdLoadFailedEvent_;
  Event<> onInterstitialAdShowSucceededEvent_;
  Event<std::string> onInterstitialAdShowFailedEvent_;
  Event<> onInterstitialAdClickedEvent_;  // never invoked
  Event<> onInterstitialAdClosedEvent_;
  Event<> onInterstitialAdReadyEvent_;
  Event<> onInterstitialAdOpenedEvent_;  // never invoked
  AdsContext m_context;

  Subscription<> ready_;
  Subscription<AdNetworkError> loadFailed_;
  Subscription<> showSucceeded_;
  Subscription<AdNetworkError> showFailed_;
  Subscription<> clicked_, opened_, closed_;
};

}  // namespace glyph

// ironsource_banner.cpp: the banner service's handlers and operations.
#include "game/ads/ironsource_banner.h"

#include "game/analytics/i_analytics.h"
#include "game/services/bootstrap.h"
#include "game/services/development.h"

namespace glyph {

// Passes banner requests to the ad network and turns its banner callbacks into development log
// lines and analytics events. Start must run before callbacks can be heard; the load, hide and
// show operations go straight to the network and keep no state here. Events go through Send and
// carry a name without parameters.
const char* ToString(BannerPosition position) { return position == BannerPosition::TOP ? "TOP" : "BOTTOM"; }

void IronsourceBanner::Start() {
  auto& cb = HouseAdNetwork::Banner();
  loaded_ = Subscription<>(cb.loaded, [] { Development::Log("BannerAdLoadedEvent"); });
  loadFailed_ = Subscription<AdNetworkError>(
      cb.loadFailed, [](const AdNetworkError& error) { Development::Log("BannerAdLoadFailedEvent " + error.description); });
  clicked_ = Subscription<>(cb.clicked, [this] {
    Development::Log("BannerAdClickedEvent");
    Send(EVENT_BANNER_CLICK);
  });
  presented_ = Subscription<>(cb.screenPresented, [this] {
    Development::Log("BannerAdScreenPresentedEvent");
    Send(EVENT_BANNER_CLICK);
  });
  dismissed_ = Subscription<>(cb.screenDismissed, [] { Development::Log("BannerAdScreenDismissedEvent"); });
  leftApplication_ = Subscription<>(cb.leftApplication, [] { Development::Log("BannerAdLeftApplicationEvent"); });
}

void IronsourceBanner::LoadBanner(BannerPosition position) {
  Development::Log(std::string("LoadBanner ") + ToString(position));
  Send(EVENT_BANNER_ADS_SHOW);
  // The cast hands the number over unchanged, so BannerPosition's values (TOP 1, BOTTOM 2) must
  // stay equal to the network enum's.
  HouseAdNetwork::LoadBanner(AdNetworkBannerSize::SMART, static_cast<AdNetworkBannerPosition>(static_cast<int>(position)));
}

void IronsourceBanner::HideBanner() { HouseAdNetwork::HideBanner(); }
void IronsourceBanner::ShowBanner() { HouseAdNetwork::DisplayBanner(); }

void IronsourceBanner::Send(const std::string& eventName) const {
  // Looked up at each send; with no analytics service the event is dropped without a log line,
  // unlike in the interstitial service.
  if (IAnalytics* analytics = Bootstrap::GetService<IAnalytics>()) analytics->LogEvent(eventName);
}

}  // namespace glyph

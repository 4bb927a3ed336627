// ironsource_banner.h: the service behind IBannerAds: loads, hides and shows our ad network's
// banner and logs its life; a click sends "bannerads_click".
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/network/house_ad_network.h"

namespace glyph {

class IronsourceBanner : public Component, public IBannerAds {
 public:
  const std::string EVENT_BANNER_ADS_SHOW = "bannerads_show";
  const std::string EVENT_BANNER_CLICK = "bannerads_click";

  void LoadBanner(BannerPosition position) override;
  void HideBanner() override;
  void ShowBanner() override;

  // The six subscriptions. They last as long as the service (the app); the component's end
  // withdraws them with it.
  void Start() override;

 private:
  void Send(const std::string& eventName) const;
  Subscription<> loaded_;
  Subscription<AdNetworkError> loadFailed_;
  Subscription<> clicked_, presented_, dismissed_, leftApplication_;
};

}  // namespace glyph

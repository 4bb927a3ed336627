// interstitial_manager.h: the one interstitial trigger, living for the whole app: it asks for one
// interstitial when it starts and shows it when a scene button marked to show ads is pressed, if
// one is ready. The game's audio holds while the interstitial is on screen.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/service_link.h"

namespace glyph {

class InterstitialManager : public Component {
 public:
  static inline InterstitialManager* Instance = nullptr;

  // Shows the interstitial if one is ready; never waits, never asks again.
  void DisplayInterstitial();
  void OnInterstitialShow();
  void OnInterstitialClose();
  void OnInterstitialFailed(const std::string& failure_reason);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~InterstitialManager() override;

 private:
  ServiceLink<IInterstitialAds> interstitial_service;
  Event<>::Token closeToken_ = 0;
  Event<std::string>::Token failedToken_ = 0;
  Event<>::Token showToken_ = 0;
};

}  // namespace glyph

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
  // The song its ads are about from now on (a game scene says which it plays), for their events.
  void SetSong(const std::string& id, const std::string& name);
  // Whether an interstitial on screen holds the game's audio now: a scene built under it leaves
  // the audio paused.
  static bool HoldsAudio() { return Instance && Instance->holdingAudio_; }
  void OnInterstitialShow();
  void OnInterstitialClose();
  void OnInterstitialFailed(const std::string& failure_reason);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  ~InterstitialManager() override;

 private:
  // Writes the scene shown now and the song into the service's context before an ad is asked for.
  void FillContext();
  ServiceLink<IInterstitialAds> interstitial_service;
  std::string songId_, songName_;
  bool holdingAudio_ = false;
  Event<>::Token closeToken_ = 0;
  Event<std::string>::Token failedToken_ = 0;
  Event<>::Token showToken_ = 0;
};

}  // namespace glyph

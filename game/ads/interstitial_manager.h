// interstitial_manager.h: the one interstitial trigger, living for the whole app: it asks for one
// interstitial when it starts and shows it when a scene button leaves from a place its rules name,
// if one is ready. The game's audio holds while the interstitial is on screen. Its rules are all
// here: a scene button only says where it stands (GoToSceneButton::placement).
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/service_link.h"

namespace glyph {

// Where a scene change that may show an interstitial starts.
enum class InterstitialPlacement {
  None,        // a button with no ad (the ad sample's, the song list's)
  RunPaused,   // RETRY or MENU on a run's pause panel
  RunOver,     // RETRY or MENU on a run's final game-over panel
  RunCleared,  // RETRY or MENU on a run's result
};

class InterstitialManager : public Component {
 public:
  static inline InterstitialManager* Instance = nullptr;

  // The rule: leaving a run, from its pause panel, its game over or its result, shows an
  // interstitial (when one is ready); nothing else does.
  static bool ShowsAt(InterstitialPlacement placement);
  // For a scene change from `placement`: shows the interstitial if the rule says so and one is ready.
  void DisplayInterstitial(InterstitialPlacement placement);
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

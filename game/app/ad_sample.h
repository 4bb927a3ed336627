// ad_sample.h: a developer's check of the three ad contracts, the scene "AdSample" (F10 on the
// selection screen): buttons show a rewarded video (the default placement or a named one), read a
// placement's settings, load and show an interstitial, and load the banner at the top or bottom,
// hide and show it. Every outcome the services report goes to an on-screen log, and a line shows
// whether a video and an interstitial are ready. With no ad service each button says so in the
// log. Escape (or BACK) goes back to the song list, hiding the banner; while an ad is up, Escape
// closes it. Not part of the game's flow: it is what shows the banner, which no screen of the game
// uses.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/scene_manager.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/service_link.h"
#include "game/shell/scene_names.h"

namespace glyph {

class LogDisplay;
class Text;

class AdSample : public Component {
 public:
  static constexpr std::string_view kSceneName = kAdSampleScene;
  static constexpr const char* kNamedPlacement = "UnlockSong";  // the second placement of our network
  LogDisplay* display = nullptr;
  Text* status = nullptr;  // "Rewarded video: ready   Interstitial: not loaded"

  // The buttons' work: one contract call each, or a line saying there is no service.
  void ShowRewardedVideo();
  void ShowRewardedVideo(const std::string& placement);
  void LogPlacement(const std::string& placement);
  void LoadInterstitial();
  void ShowInterstitial();
  void LoadBanner(BannerPosition position);
  void HideBanner();
  void ShowBanner();

  void Start() override;      // finds the services, says which, and subscribes to their events
  void Update() override;     // the status line; Escape
  // The handlers withdrawn (the services outlive the scene), and a banner the sample brought up
  // hidden: no screen of the game makes room for one.
  void OnDestroy() override;

  // The status line's text for the services as they stand.
  std::string StatusLine() const;

 private:
  void Say(const std::string& msg, const std::string& tag);
  ServiceLink<IVideoAds> video_;
  ServiceLink<IInterstitialAds> interstitial_;
  ServiceLink<IBannerAds> banner_;
  bool bannerAsked_ = false;  // a banner was loaded or shown from here
  Event<>::Token videoOpened_ = 0, videoClosed_ = 0;
  Event<std::string, std::string, int>::Token videoRewarded_ = 0;
  Event<std::string>::Token videoFailed_ = 0;
  Event<std::string>::Token interstitialLoadFailed_ = 0, interstitialShowFailed_ = 0;
  Event<>::Token interstitialShown_ = 0, interstitialReady_ = 0, interstitialClosed_ = 0;
};

SceneDefinition AdSampleSceneDefinition();

}  // namespace glyph

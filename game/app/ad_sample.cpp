// ad_sample.cpp: the sample's buttons, its log of what the ad services report, and its screen.
#include "game/app/ad_sample.h"

#include <functional>

#include "engine/input.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/network/house_ad_network.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/services/bootstrap.h"
#include "game/shell/go_to_scene_button.h"
#include "game/shell/log_display.h"
#include "game/shell/persistent_components.h"
#include "game/shell/scene_navigator.h"

namespace glyph {
namespace {

constexpr const char* kVideo = "Video";
constexpr const char* kInterstitial = "Interstitial";
constexpr const char* kBanner = "Banner";
// Used both for the label's width and for its centre, 24 + 180 / 2 = 114, so the title's left edge
// stays 24 from the screen's edge if this width changes.
constexpr float kTitleWidth = 180;  // "Ad sample" in 30-point bold

// The class name of the container's entry that answers for a contract, for the log.
template <class Contract>
std::string ServiceName(Contract* service) {
  if (!Bootstrap::Instance || !service) return "";
  // Entries are matched by the address they give for the contract, so the name is that of the very
  // object in use and not merely of some entry offering the same contract.
  for (const ServiceEntry& entry : Bootstrap::Instance->m_Services)
    if (entry.As<Contract>() == service) return entry.className;
  return "";
}

}  // namespace

// Without a display the line is dropped, so the buttons and event handlers can call this without
// checking for one.
void AdSample::Say(const std::string& msg, const std::string& tag) {
  if (display) display->Log(msg, tag);
}

// Looks the services up once and keeps them in the links that the buttons and the status line
// read. The three blocks are independent: a missing service skips its own subscriptions and leaves
// the others working. The tokens are kept because OnDestroy needs them to withdraw the handlers.
void AdSample::Start() {
  video_.Reset(Bootstrap::GetService<IVideoAds>());
  interstitial_.Reset(Bootstrap::GetService<IInterstitialAds>());
  banner_.Reset(Bootstrap::GetService<IBannerAds>());
  // Tells a missing container apart from a container that merely lacks one of the services; for
  // the latter, the button pressed reports it.
  if (!Bootstrap::Instance) Say("No service container: no ad can be shown", "ERROR");
  if (IVideoAds* video = video_.get()) {
    Say("rewarded videos through " + ServiceName(video), kVideo);
    videoOpened_ = video->onVideoAdsOpenedEvent().Add([this] { Say("opened", kVideo); });
    videoClosed_ = video->onVideoAdsClosedEvent().Add([this] { Say("closed", kVideo); });
    videoRewarded_ = video->onVideoAdRewardedEvent().Add([this](const std::string& placement, const std::string& reward, int amount) {
      Say("rewarded: " + std::to_string(amount) + " " + reward + " (placement " + placement + ")", kVideo);
    });
    videoFailed_ = video->onVideoAdShowFailedEvent().Add([this](const std::string& why) { Say("show failed: " + why, kVideo); });
  }
  // Loading and showing have separate outcomes, so there are separate handlers for a failed load
  // and a failed show. LoadInterstitial and ShowInterstitial log only the request; these lines
  // tell how it ended.
  if (IInterstitialAds* interstitial = interstitial_.get()) {
    Say("interstitials through " + ServiceName(interstitial), kInterstitial);
    interstitialReady_ = interstitial->onInterstitialAdReadyEvent().Add([this] { Say("loaded", kInterstitial); });
    interstitialLoadFailed_ =
        interstitial->onInterstitialAdLoadFailedEvent().Add([this](const std::string& why) { Say("load failed: " + why, kInterstitial); });
    interstitialShown_ = interstitial->onInterstitialAdShowSucceededEvent().Add([this] { Say("on screen", kInterstitial); });
    interstitialShowFailed_ =
        interstitial->onInterstitialAdShowFailedEvent().Add([this](const std::string& why) { Say("show failed: " + why, kInterstitial); });
    interstitialClosed_ = interstitial->onInterstitialAdClosedEvent().Add([this] { Say("closed", kInterstitial); });
  }
  // No banner events are subscribed to, so OnDestroy has no banner handler to remove.
  if (IBannerAds* banner = banner_.get()) Say("banners through " + ServiceName(banner), kBanner);
}

// The handlers capture `this`, so one left behind would call into a destroyed component at the
// next ad event. The links are cleared last because the removals and the banner's hiding still go
// through them.
void AdSample::OnDestroy() {
  if (IVideoAds* video = video_.get()) {
    video->onVideoAdsOpenedEvent().Remove(videoOpened_);
    video->onVideoAdsClosedEvent().Remove(videoClosed_);
    video->onVideoAdRewardedEvent().Remove(videoRewarded_);
    video->onVideoAdShowFailedEvent().Remove(videoFailed_);
  }
  if (IInterstitialAds* interstitial = interstitial_.get()) {
    interstitial->onInterstitialAdReadyEvent().Remove(interstitialReady_);
    interstitial->onInterstitialAdLoadFailedEvent().Remove(interstitialLoadFailed_);
    interstitial->onInterstitialAdShowSucceededEvent().Remove(interstitialShown_);
    interstitial->onInterstitialAdShowFailedEvent().Remove(interstitialShowFailed_);
    interstitial->onInterstitialAdClosedEvent().Remove(interstitialClosed_);
  }
  // `bannerAsked_` stays set after HideBanner, so a banner already hidden by the button gets one
  // more hide here. A banner this screen never asked for is left alone.
  if (IBannerAds* banner = banner_.get(); banner && bannerAsked_) banner->HideBanner();
  video_.Reset(nullptr);
  interstitial_.Reset(nullptr);
  banner_.Reset(nullptr);
}

void AdSample::Update() {
  // Readiness is asked afresh on each update, so the line follows changes that no event here
  // reports, such as a video becoming available.
  if (status) status->text = StatusLine();
  // While an ad covers the screen the keys are its own (Escape closes it there), never this screen's.
  if (Input::GetKeyDown(KeyCode::Escape)) TravelTo(std::string(kLevelSelectScene));
}

// Only reads the links, and copes with empty ones. That matters because the scene builder calls it
// too, before Start has looked the services up.
std::string AdSample::StatusLine() const {
  const IVideoAds* video = video_.get();
  const IInterstitialAds* interstitial = interstitial_.get();
  const std::string videoState = !video ? "no service" : video->RewardedVideoAvailability() ? "ready" : "not ready";
  const std::string interstitialState = !interstitial ? "no service" : interstitial->IsInterstitialReady() ? "loaded" : "not loaded";
  return "Rewarded video: " + videoState + "     Interstitial: " + interstitialState;
}

// The show is asked for even when none is ready, so that the service's own answer to that case can
// be watched in the log. Readiness is written down first, since the call itself may change it.
void AdSample::ShowRewardedVideo() {
  IVideoAds* video = video_.get();
  if (!video) return Say("No rewarded video service: nothing to show", "ERROR");
  Say(std::string("show (default placement), ") + (video->RewardedVideoAvailability() ? "one is ready" : "none is ready"), kVideo);
  video->ShowRewardedVideo();
}

// The name is handed on as given, with no lookup beforehand; LogPlacement is the way to see
// whether the network knows it.
void AdSample::ShowRewardedVideo(const std::string& placement) {
  IVideoAds* video = video_.get();
  if (!video) return Say("No rewarded video service: nothing to show", "ERROR");
  Say("show for placement " + placement + ", " + (video->RewardedVideoAvailability() ? "one is ready" : "none is ready"), kVideo);
  video->ShowRewardedVideo(placement);
}

void AdSample::LogPlacement(const std::string& placement) {
  IVideoAds* video = video_.get();
  if (!video) return Say("No rewarded video service: no placement to read", "ERROR");
  // The caller owns the returned placement, which is freed when this method ends. Null stands for
  // an unknown name.
  std::unique_ptr<AdPlacement> found = video->GetPlacement(placement);
  if (!found) return Say("placement " + placement + ": unknown to the ad network", kVideo);
  Say("placement " + found->PlacementName + ": reward " + std::to_string(found->RewardAmount) + " " + found->RewardName, kVideo);
}

// Logs the request before making it, so that the line stands ahead of any outcome reported during
// the call. The outcome itself arrives through the ready or load-failed handler added in Start.
void AdSample::LoadInterstitial() {
  IInterstitialAds* interstitial = interstitial_.get();
  if (!interstitial) return Say("No interstitial service: nothing to load", "ERROR");
  Say("load asked", kInterstitial);
  interstitial->LoadInterstitial();
}

// As with the videos, a show with nothing loaded still goes to the service. The logged readiness
// explains a failure that may follow.
void AdSample::ShowInterstitial() {
  IInterstitialAds* interstitial = interstitial_.get();
  if (!interstitial) return Say("No interstitial service: nothing to show", "ERROR");
  Say(std::string("show, ") + (interstitial->IsInterstitialReady() ? "one is loaded" : "none is loaded"), kInterstitial);
  interstitial->ShowInterstitial();
}

void AdSample::LoadBanner(BannerPosition position) {
  IBannerAds* banner = banner_.get();
  if (!banner) return Say("No banner service: no banner to load", "ERROR");
  Say(std::string("load at the ") + (position == BannerPosition::TOP ? "top" : "bottom"), kBanner);
  // Set before the call, so that OnDestroy hides the banner however far its loading has come.
  bannerAsked_ = true;
  banner->LoadBanner(position);
}

// Leaves `bannerAsked_` as it is: the flag records that a banner was asked for, not that one is
// visible now.
void AdSample::HideBanner() {
  IBannerAds* banner = banner_.get();
  if (!banner) return Say("No banner service: no banner to hide", "ERROR");
  Say("hide", kBanner);
  banner->HideBanner();
}

void AdSample::ShowBanner() {
  IBannerAds* banner = banner_.get();
  if (!banner) return Say("No banner service: no banner to show", "ERROR");
  Say("show", kBanner);
  // A show can bring a banner up without a load from this screen, so it has to set the flag as
  // well, or the banner could stay on after the scene.
  bannerAsked_ = true;
  banner->ShowBanner();
}

SceneDefinition AdSampleSceneDefinition() {
  SceneDefinition scene;
  scene.name = std::string(AdSample::kSceneName);
  scene.build = [](World& w) {
    using C = HudColors;
    // The sprites come first because the log box below uses one of them, `kHudPanel`.
    RegisterHudSprites();
    CreatePersistentComponents(w);
    GameObject* canvas = FlatScreen(w, "SampleCanvas");
    Transform* top = &canvas->transform();
    GameObject* holder = w.CreateObject("AdSample");
    auto* sample = holder->AddComponent<AdSample>();

    // The banner takes a band along the top or the bottom edge: the sample keeps clear of both,
    // but for its title in the corner, small enough to leave a clear gap beside a band at the top.
    Label(w, top, "Title", "Ad sample", {0, 1}, {24 + kTitleWidth / 2, -44}, {kTitleWidth, 44}, 30, C::Ink, true,
          TextAnchor::MiddleLeft);

    // The buttons on the left, a row per contract.
    const Vec2 left{0, 0.5f};
    // With a width of 560 around centre 330, the column runs from 50 to 610.
    constexpr float kColumn = 330;  // the column's centre, from the left edge (560 wide)
    auto heading = [&](const std::string& name, const std::string& text, float y) {
      Label(w, top, name, text, left, {kColumn, y}, {560, 30}, 22, C::Dim, true, TextAnchor::MiddleLeft);
    };
    // `x` is the button's left edge measured from the column's left edge, and is turned into the
    // centre that PillButton gets. For x = 140 and width 250 the centre is 330 - 280 + 140 + 125 =
    // 315, so the button spans 190 to 440.
    auto button = [&](const std::string& name, const std::string& caption, float x, float y, float width, Color fill,
                      std::function<void()> action) {
      Button* b = PillButton(w, top, name, caption, left, {kColumn - 280 + x + width / 2, y}, {width, 52}, fill);
      // An empty function is not added, which lets a caller pass {} and wire the button itself, as
      // BACK does.
      if (action) b->onClick.Add(std::move(action));
      return b;
    };
    heading("VideoHeading", "REWARDED VIDEO", 236);
    // The three buttons of this row fill the column with gaps of 10: 0 to 130, 140 to 390 and 400
    // to 560.
    button("VideoShowButton", "SHOW", 0, 190, 130, C::Cyan, [sample] { sample->ShowRewardedVideo(); });
    button("VideoShowPlacementButton", std::string("SHOW ") + AdSample::kNamedPlacement, 140, 190, 250, C::Cyan,
           [sample] { sample->ShowRewardedVideo(AdSample::kNamedPlacement); });
    button("VideoPlacementButton", "PLACEMENT", 400, 190, 160, C::Dim,
           [sample] { sample->LogPlacement(AdSample::kNamedPlacement); });
    heading("InterstitialHeading", "INTERSTITIAL", 126);
    button("InterstitialLoadButton", "LOAD", 0, 80, 150, C::Pink, [sample] { sample->LoadInterstitial(); });
    button("InterstitialShowButton", "SHOW", 160, 80, 150, C::Pink, [sample] { sample->ShowInterstitial(); });
    heading("BannerHeading", "BANNER", 16);
    // Four buttons of 132.5 and three gaps of 10 make 530 + 30 = 560, the column's width. Changing
    // one width means moving the `x` of those after it.
    button("BannerTopButton", "TOP", 0, -30, 132.5f, C::Gold, [sample] { sample->LoadBanner(BannerPosition::TOP); });
    button("BannerBottomButton", "BOTTOM", 142.5f, -30, 132.5f, C::Gold, [sample] { sample->LoadBanner(BannerPosition::BOTTOM); });
    button("BannerHideButton", "HIDE", 285, -30, 132.5f, C::Dim, [sample] { sample->HideBanner(); });
    button("BannerShowButton", "SHOW", 427.5f, -30, 132.5f, C::Dim, [sample] { sample->ShowBanner(); });
    sample->status = Label(w, top, "Status", "", left, {kColumn, -110}, {560, 30}, 20, C::Ink, false, TextAnchor::MiddleLeft);
    // Fills the line at once, so the screen doesn't start with an empty status before the first
    // Update.
    sample->status->text = sample->StatusLine();

    // Back to the song list through the navigator, with no interstitial on the way.
    Button* back = button("BackButton", "BACK", 0, -196, 150, C::Green, {});
    // The navigating component sits on the button's own object, which doesn't exist until the
    // button is made. That is why the click handler is added afterwards and not passed in.
    auto* go = back->gameObject()->AddComponent<GoToSceneButton>();
    back->onClick.Add([go] { go->GoToScene(std::string(kLevelSelectScene)); });
    Label(w, top, "Hint", "Esc: back to the songs (closes an ad first)", left, {kColumn + 90, -196}, {350, 30}, 18, C::Dim,
          false, TextAnchor::MiddleLeft);

    // The log on the right, the newest line on top.
    GameObject* box = UiNode(w, top, "LogBox", left, {940, 0}, {600, 470});
    AddImage(*box, kHudPanel, C::Card);
    // The text area is 40 smaller than the box both ways and centred in it, which leaves a margin
    // of 20 on each side.
    Text* lines = Label(w, &box->transform(), "Log", "", {0.5f, 0.5f}, {0, 0}, {560, 430}, 18, C::Ink, false,
                        TextAnchor::UpperLeft);
    auto* display = holder->AddComponent<LogDisplay>();
    display->m_text = lines;
    // The cast drops a partial line, so the log never counts a row that would be cut off: if a
    // line were 22 high, 430 / 22 = 19.5 would give 19. The 430 must match the height of the text
    // area above.
    display->m_shownLines = static_cast<int>(430 / TextLineHeight(18));
    // Until this is set, Say drops its lines, and Start already has some to write.
    sample->display = display;
  };
  return scene;
}

}  // namespace glyph

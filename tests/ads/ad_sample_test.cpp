// The ad sample scene: each of its buttons, pressed with the pointer, makes its one call on the
// contract the container hands out; what the services report reaches its on-screen log; with no
// ad service (or no container) every button only says so; on our ad network the banner shows and a
// video plays to its reward, and Escape closes an ad before it leaves the scene.
#include "game/app/ad_sample.h"

#include <algorithm>
#include <iterator>

#include "engine/input.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"
#include "game/ads/ads_context.h"
#include "game/shell/log_display.h"
#include "game/shell/scene_loader.h"
#include "tests/ads/ad_fixture.h"

namespace glyph {
namespace {

using Calls = std::vector<std::string>;

// Three services we hold in our hand, first in the container, writing every call to one journal.
struct RecordingVideo : PlainService, IVideoAds {
  Calls* calls = nullptr;
  bool available = false;
  AdsContext context;
  Event<> opened, closed;
  Event<std::string, std::string, int> rewarded;
  Event<std::string> failed;
  void ShowRewardedVideo() override { calls->push_back("ShowRewardedVideo()"); }
  void ShowRewardedVideo(const std::string& placement) override { calls->push_back("ShowRewardedVideo(" + placement + ")"); }
  bool RewardedVideoAvailability() const override { return available; }
  void LogVideoAds(const std::string& eventName) override { calls->push_back("LogVideoAds(" + eventName + ")"); }
  AdsContext& Context() override { return context; }
  Event<>& onVideoAdsOpenedEvent() override { return opened; }
  Event<>& onVideoAdsClosedEvent() override { return closed; }
  Event<std::string, std::string, int>& onVideoAdRewardedEvent() override { return rewarded; }
  Event<std::string>& onVideoAdShowFailedEvent() override { return failed; }
  std::unique_ptr<AdPlacement> GetPlacement(const std::string& placement) override {
    calls->push_back("GetPlacement(" + placement + ")");
    return std::make_unique<AdPlacement>(AdPlacement{placement, "Song", 1});
  }
};

struct RecordingInterstitial : PlainService, IInterstitialAds {
  Calls* calls = nullptr;
  bool ready = false;
  AdsContext context;
  Event<std::string> loadFailed, showFailed;
  Event<> shown, loaded, closed;
  void LoadInterstitial() override { calls->push_back("LoadInterstitial()"); }
  void ShowInterstitial() override { calls->push_back("ShowInterstitial()"); }
  void ShowInterstitial(const std::string& placement) override { calls->push_back("ShowInterstitial(" + placement + ")"); }
  void LogFullAds(const std::string& eventName) override { calls->push_back("LogFullAds(" + eventName + ")"); }
  AdsContext& Context() override { return context; }
  Event<std::string>& onInterstitialAdLoadFailedEvent() override { return loadFailed; }
  Event<std::string>& onInterstitialAdShowFailedEvent() override { return showFailed; }
  Event<>& onInterstitialAdShowSucceededEvent() override { return shown; }
  Event<>& onInterstitialAdReadyEvent() override { return loaded; }
  bool IsInterstitialReady() const override { return ready; }
  Event<>& onInterstitialAdClosedEvent() override { return closed; }
};

struct RecordingBanner : PlainService, IBannerAds {
  Calls* calls = nullptr;
  void LoadBanner(BannerPosition position) override { calls->push_back(std::string("LoadBanner(") + ToString(position) + ")"); }
  void HideBanner() override { calls->push_back("HideBanner()"); }
  void ShowBanner() override { calls->push_back("ShowBanner()"); }
};

class AdSampleTest : public test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    SceneManager::Register(AdSampleSceneDefinition());
  }
  // The sample scene, opened over a world that holds whatever the test made first.
  void Open() {
    ASSERT_TRUE(w().scenes().LoadSceneNow(std::string(AdSample::kSceneName)).ok());
    w().Step();
    sample = w().FindObjectOfType<AdSample>();
    display = w().FindObjectOfType<LogDisplay>();
    ASSERT_NE(sample, nullptr);
    ASSERT_NE(display, nullptr);
  }
  // A press and release with the pointer on the button's middle.
  void Click(const std::string& name) {
    GameObject* o = w().Find(name);
    ASSERT_NE(o, nullptr) << name;
    const Vec2 at = o->GetComponent<RectTransform>()->ScreenPivot();
    Input::QueuePointerDown(at);
    w().Step();
    Input::QueuePointerUp(at);
    w().Step();
  }
  bool Logged(const std::string& line) const { return display->m_stringBuilder.find(line) != std::string::npos; }
  size_t LoggedLines() const { return static_cast<size_t>(std::count(display->m_stringBuilder.begin(), display->m_stringBuilder.end(), '\n')); }

  AdSample* sample = nullptr;
  LogDisplay* display = nullptr;
};

// The buttons and the one call each makes.
struct ButtonCase {
  const char* button;
  const char* call;
};
const ButtonCase kButtons[] = {
    {"VideoShowButton", "ShowRewardedVideo()"},
    {"VideoShowPlacementButton", "ShowRewardedVideo(UnlockSong)"},
    {"VideoPlacementButton", "GetPlacement(UnlockSong)"},
    {"InterstitialLoadButton", "LoadInterstitial()"},
    {"InterstitialShowButton", "ShowInterstitial()"},
    {"BannerTopButton", "LoadBanner(TOP)"},
    {"BannerBottomButton", "LoadBanner(BOTTOM)"},
    {"BannerHideButton", "HideBanner()"},
    {"BannerShowButton", "ShowBanner()"},
};

class AdSampleRecordingTest : public AdSampleTest {
 protected:
  void SetUp() override {
    AdSampleTest::SetUp();
    MakeContainer({"DoOnMainThread"});  // no ad service of the registry: the recorders are first
    video = Bootstrap::Instance->AddService<RecordingVideo>();
    interstitial = Bootstrap::Instance->AddService<RecordingInterstitial>();
    banner = Bootstrap::Instance->AddService<RecordingBanner>();
    video->calls = interstitial->calls = banner->calls = &calls;
    Open();
  }
  RecordingVideo* video = nullptr;
  RecordingInterstitial* interstitial = nullptr;
  RecordingBanner* banner = nullptr;
  Calls calls;
};

TEST_F(AdSampleRecordingTest, EachButtonMakesItsOneCallOnItsContract) {
  EXPECT_TRUE(Logged("[Video] rewarded videos through RecordingVideo"));
  EXPECT_TRUE(Logged("[Interstitial] interstitials through RecordingInterstitial"));
  EXPECT_TRUE(Logged("[Banner] banners through RecordingBanner"));
  for (const ButtonCase& c : kButtons) {
    SCOPED_TRACE(c.button);
    calls.clear();
    Click(c.button);
    EXPECT_EQ(calls, Calls{c.call});
  }
  EXPECT_TRUE(Logged("[Video] placement UnlockSong: reward 1 Song"));
}

TEST_F(AdSampleRecordingTest, WhatTheServicesReportReachesTheLogAndTheStatusLine) {
  EXPECT_EQ(sample->status->text, "Rewarded video: not ready     Interstitial: not loaded");
  video->available = true;
  interstitial->ready = true;
  w().Step();
  EXPECT_EQ(sample->status->text, "Rewarded video: ready     Interstitial: loaded");

  video->opened.Raise();
  video->rewarded.Raise("UnlockSong", "Song", 1);
  video->closed.Raise();
  video->failed.Raise("The video could not be played");
  interstitial->loaded.Raise();
  interstitial->loadFailed.Raise("No fill");
  interstitial->shown.Raise();
  interstitial->showFailed.Raise("Show failed");
  interstitial->closed.Raise();
  for (const char* line : {"[Video] opened", "[Video] rewarded: 1 Song (placement UnlockSong)", "[Video] closed",
                           "[Video] show failed: The video could not be played", "[Interstitial] loaded",
                           "[Interstitial] load failed: No fill", "[Interstitial] on screen",
                           "[Interstitial] show failed: Show failed", "[Interstitial] closed"})
    EXPECT_TRUE(Logged(line)) << line << "\n" << display->m_stringBuilder;

  // The services outlive the scene: its handlers go with it, and so does the banner it asked for.
  Click("BannerBottomButton");
  calls.clear();
  ASSERT_TRUE(w().scenes().LoadSceneNow(std::string(AdSample::kSceneName)).ok());
  w().Step();
  EXPECT_EQ(calls, Calls{"HideBanner()"});
  EXPECT_EQ(video->opened.Count() + video->closed.Count() + video->rewarded.Count() + video->failed.Count(), 4u);
  EXPECT_EQ(interstitial->loaded.Count() + interstitial->loadFailed.Count() + interstitial->shown.Count() +
                interstitial->showFailed.Count() + interstitial->closed.Count(),
            5u);  // the new scene's sample only
}

// No ad service registered, and no container at all: every button says so and nothing breaks.
TEST_F(AdSampleTest, WithNoAdServiceEveryButtonOnlySaysSo) {
  for (const bool container : {true, false}) {
    SCOPED_TRACE(container ? "a container without ad services" : "no container");
    world.reset();
    world = std::make_unique<test::HeadlessWorld>();
    if (container) MakeContainer({"DoOnMainThread"});
    Open();
    ASSERT_EQ(Bootstrap::Instance != nullptr, container);
    EXPECT_EQ(sample->status->text, "Rewarded video: no service     Interstitial: no service");
    const size_t before = LoggedLines();
    for (const ButtonCase& c : kButtons) Click(c.button);
    EXPECT_EQ(LoggedLines(), before + std::size(kButtons));
    EXPECT_TRUE(Logged("[ERROR] No rewarded video service: nothing to show"));
    EXPECT_TRUE(Logged("[ERROR] No interstitial service: nothing to load"));
    EXPECT_TRUE(Logged("[ERROR] No banner service: no banner to hide"));
    EXPECT_EQ(Logged("[ERROR] No service container"), !container);
  }
}

// The banner at the top edge leaves the sample's title in its corner a clear gap apart.
TEST_F(AdSampleTest, TheBannerAtTheTopKeepsClearOfTheTitle) {
  MakeContainer(AdRows());
  Open();
  Click("BannerTopButton");
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::bannerVisible(); }));
  w().Step();  // the view moves its band to the top edge
  GameObject* banner = w().Find("Banner");
  GameObject* canvas = w().Find("SampleCanvas");
  ASSERT_NE(banner, nullptr);
  ASSERT_NE(canvas, nullptr);
  Transform* title = canvas->transform().Find("Title");
  ASSERT_NE(title, nullptr);
  const Rect band = banner->GetComponent<RectTransform>()->ScreenRect();
  const Rect words = title->gameObject()->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_LT(band.y, words.y + words.h);  // side by side, in one band of the screen
  EXPECT_GE(band.x - (words.x + words.w), 24) << "title ends at " << words.x + words.w << ", banner starts at " << band.x;
}

// On our own ad network: the banner comes up where it was asked for, and hides; a video plays to
// its reward; Escape closes an ad first and leaves the scene only when none is up.
TEST_F(AdSampleTest, OnOurAdNetworkTheBannerShowsAndAVideoPlaysToItsReward) {
  MakeContainer(AdRows());
  Open();
  Click("BannerTopButton");
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::bannerVisible(); }));
  EXPECT_EQ(HouseAdNetwork::bannerPosition(), AdNetworkBannerPosition::TOP);
  Click("BannerHideButton");
  EXPECT_FALSE(HouseAdNetwork::bannerVisible());
  Click("BannerShowButton");
  EXPECT_TRUE(HouseAdNetwork::bannerVisible());

  ASSERT_TRUE(RunUntil([this] { return sample->StatusLine().rfind("Rewarded video: ready", 0) == 0; }));
  Click("VideoShowButton");
  ASSERT_TRUE(RunUntil([this] { return Logged("[Video] closed"); }));
  EXPECT_TRUE(Logged("[Video] rewarded: 1 Revive (placement DefaultRewardedVideo)"));

  ASSERT_TRUE(RunUntil([this] { return sample->StatusLine().rfind("Rewarded video: ready", 0) == 0; }));
  Click("VideoShowPlacementButton");
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }));
  Input::QueueKeyDown(KeyCode::Escape);
  w().Step();
  Input::QueueKeyUp(KeyCode::Escape);
  w().Step();
  EXPECT_FALSE(HouseAdNetwork::showing());
  EXPECT_TRUE(Logged("[Video] closed"));
  EXPECT_EQ(w().scenes().GetActiveScene().name, AdSample::kSceneName);
  SceneLoader::TargetScene.clear();
  Input::QueueKeyDown(KeyCode::Escape);
  w().Step();
  EXPECT_EQ(SceneLoader::TargetScene, kLevelSelectScene);
  // Leaving the sample takes its banner down (the network's banner outlives every scene).
  ASSERT_TRUE(HouseAdNetwork::bannerVisible());
  ASSERT_TRUE(w().scenes().LoadSceneNow(std::string(AdSample::kSceneName)).ok());
  w().Step();
  EXPECT_TRUE(HouseAdNetwork::initialized());
  EXPECT_FALSE(HouseAdNetwork::bannerVisible());
}

}  // namespace
}  // namespace glyph

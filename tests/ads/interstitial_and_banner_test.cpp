// The interstitial and banner services on our ad network: which events go out, in which order
// against the game's handlers, and the banner's log lines.
#include "game/ads/ironsource_banner.h"
#include "game/ads/ironsource_interstitial.h"
#include "tests/ads/ad_fixture.h"

namespace glyph {
namespace {

using Names = std::vector<std::string>;

// Drives interstitials and banners through their contracts and plays the user's part, clicks and
// closes, through HouseAdNetwork's static calls. For interstitials the analytics recorder and the
// game's handlers write into one journal, so a single comparison shows both what happened and
// which side came first. Network answers take frames to arrive, hence the RunUntil between a
// request and its check. Banner tests have no handlers to order and read the recorder's own list.
class InterstitialServiceTest : public test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    MakeContainer(AdRows());
    ads = Bootstrap::GetService<IInterstitialAds>();
    ASSERT_NE(ads, nullptr);
    analytics->journal = &journal;
  }
  IInterstitialAds* ads = nullptr;
  Names journal;
};

TEST_F(InterstitialServiceTest, TheGameHearsReadyBeforeSuccessIsSentAndFinishIsSentBeforeItHearsClosed) {
  ads->onInterstitialAdReadyEvent().Add([this] { journal.push_back("handler ready"); });
  ads->onInterstitialAdShowSucceededEvent().Add([this] { journal.push_back("handler shown"); });
  ads->onInterstitialAdClosedEvent().Add([this] { journal.push_back("handler closed"); });
  ads->LoadInterstitial();
  ASSERT_TRUE(RunUntil([this] { return ads->IsInterstitialReady(); }));
  ads->ShowInterstitial();
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }));
  HouseAdNetwork::ClickAd();
  HouseAdNetwork::CloseAd();
  // The order changes sides: on ready and shown the game's handler runs before the event is sent,
  // on closed the event goes out first.
  EXPECT_EQ(journal, (Names{"fullads_request", "handler ready", "fullads_request_success", "handler shown", "fullads_show",
                            "fullads_click", "fullads_finish", "handler closed"}));
  // Interstitial events carry four parameters: no "type".
  EXPECT_EQ(analytics->sent.front().parameters.size(), 4u);
}

TEST_F(InterstitialServiceTest, ALoadWithNoFillSendsTheFailureBeforeTheGameHearsIt) {
  HouseAdNetwork::SetOutcomeOverride(AdOutcome::NoFill);
  ads->onInterstitialAdLoadFailedEvent().Add([this](const std::string& why) { journal.push_back("handler " + why); });
  ads->LoadInterstitial();
  // Waits for all three entries; waiting for a non-empty journal would already end at the request.
  ASSERT_TRUE(RunUntil([this] { return journal.size() == 3; }));
  EXPECT_EQ(journal, (Names{"fullads_request", "fullads_request_failed", "handler No fill"}));
}

struct FailureCase {
  int code;
  const char* event;
};

class InterstitialShowFailureTest : public InterstitialServiceTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(InterstitialShowFailureTest, Code509IsNotReadyAndEveryOtherCodeAFailure) {
  std::string heard;
  ads->onInterstitialAdShowFailedEvent().Add([&](const std::string& why) { heard = why; });
  // Raised straight on the network's event, with no load or show before it, so the error code
  // alone decides which analytics event is sent.
  HouseAdNetwork::Interstitial().showFailed.Raise(AdNetworkError{GetParam().code, "why"});
  EXPECT_EQ(analytics->Names(), (Names{GetParam().event}));
  EXPECT_EQ(heard, "why");
}

// 508 and 510 lie on either side of 509, so a range check in place of an exact match would fail
// one of them.
INSTANTIATE_TEST_SUITE_P(Codes, InterstitialShowFailureTest,
                         ::testing::Values(FailureCase{509, "fullads_show_notready"}, FailureCase{508, "fullads_show_failed"},
                                           FailureCase{510, "fullads_show_failed"}));

TEST_F(InterstitialServiceTest, OpenedDoesNothingAndAShowWithNothingLoadedIsNotReady) {
  HouseAdNetwork::Interstitial().opened.Raise();
  EXPECT_TRUE(journal.empty());
  ads->ShowInterstitial();  // no readiness check of its own, no event of its own
  EXPECT_TRUE(journal.empty());
  // The not-ready event comes from the network's later answer to the show, so it needs frames to
  // arrive.
  ASSERT_TRUE(RunUntil([this] { return !journal.empty(); }));
  EXPECT_EQ(journal, (Names{"fullads_show_notready"}));
}

class BannerServiceTest : public test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    MakeContainer(AdRows());
    banner = Bootstrap::GetService<IBannerAds>();
    ASSERT_NE(banner, nullptr);
  }
  IBannerAds* banner = nullptr;
};

TEST_F(BannerServiceTest, LoadingAtTheBottomLogsSendsShowAndDrawsItThere) {
  LogCapture log;
  banner->LoadBanner(BannerPosition::BOTTOM);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LoadBanner BOTTOM"));
  // The event is there before any frame has run: bannerads_show marks the request, not the
  // banner's appearance.
  ASSERT_EQ(analytics->sent.size(), 1u);
  EXPECT_EQ(analytics->sent[0].name, "bannerads_show");
  EXPECT_FALSE(analytics->sent[0].withParameters);
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::bannerVisible(); }));
  EXPECT_EQ(HouseAdNetwork::bannerPosition(), AdNetworkBannerPosition::BOTTOM);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "BannerAdLoadedEvent"));
  banner->HideBanner();
  EXPECT_FALSE(HouseAdNetwork::bannerVisible());
  // A hidden banner stays loaded, so showing it again takes effect at once, without another
  // LoadBanner or a wait.
  banner->ShowBanner();
  EXPECT_TRUE(HouseAdNetwork::bannerVisible());
}

TEST_F(BannerServiceTest, AClickThatOpensTheSongsPageSendsTheClickTwice) {
  banner->LoadBanner(BannerPosition::TOP);
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::bannerVisible(); }));
  LogCapture log;
  HouseAdNetwork::ClickBanner();
  EXPECT_EQ(analytics->Names(), (Names{"bannerads_show", "bannerads_click", "bannerads_click"}));
  // The song's page is itself the ad on screen, so CloseAd below closes the page, and that is what
  // logs the dismissal.
  EXPECT_EQ(HouseAdNetwork::onScreen().kind, HouseAdKind::SongPage);
  HouseAdNetwork::CloseAd();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "BannerAdScreenDismissedEvent"));
}

}  // namespace
}  // namespace glyph

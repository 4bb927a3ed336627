// The rewarded-video service on our ad network: what reaches the analytics back end, in which
// order, what reaches the game's handlers, and how a throwing handler is contained.
#include <stdexcept>

#include "game/ads/ads_context.h"
#include "game/ads/ironsource_rewarded_video.h"
#include "tests/ads/ad_fixture.h"

namespace glyph {
namespace {

using Names = std::vector<std::string>;

// Follows a rewarded video from the game's request through the network to the analytics recorder
// and the game's handlers. SetUp builds the container but waits for no video, so a test can begin
// with nothing loaded or call WaitForVideo first. Handlers are added to the contract's events
// before the show, and the network is then moved on by frames, by HouseAdNetwork's static calls or
// by raising its events directly.
class RewardedVideoServiceTest : public test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    MakeContainer(AdRows());
    video = Bootstrap::GetService<IVideoAds>();
    ASSERT_NE(video, nullptr);
  }
  // No load is requested here: the network fetches videos by itself, and running frames is enough
  // for one to become available.
  void WaitForVideo() { ASSERT_TRUE(RunUntil([this] { return video->RewardedVideoAvailability(); })); }
  IVideoAds* video = nullptr;
};

TEST_F(RewardedVideoServiceTest, AShowWithNoVideoSendsReadyThenNotReadyThenTheFailure) {
  ASSERT_FALSE(video->RewardedVideoAvailability());  // nothing loaded before the network's first answer
  LogCapture log;
  Names failures;
  video->onVideoAdShowFailedEvent().Add([&](const std::string& why) { failures.push_back(why); });
  video->ShowRewardedVideo();
  // Both events are sent inside the call. The show is still passed on to the network, whose
  // refusal arrives frames later and adds the third.
  EXPECT_EQ(analytics->Names(), (Names{"videoads_show_ready", "videoads_show_notready"}));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "no rewarded video available"));
  ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
  EXPECT_EQ(analytics->Names(), (Names{"videoads_show_ready", "videoads_show_notready", "videoads_show_failed"}));
}

TEST_F(RewardedVideoServiceTest, AWatchedVideoOpensFinishesRewardsAndCloses) {
  WaitForVideo();
  Names journal;
  video->onVideoAdsOpenedEvent().Add([&] { journal.push_back("opened"); });
  video->onVideoAdRewardedEvent().Add([&](const std::string& placement, const std::string& reward, int amount) {
    journal.push_back("rewarded " + placement + " " + reward + " " + std::to_string(amount));
  });
  video->onVideoAdsClosedEvent().Add([&] { journal.push_back("closed"); });
  // Events and handler calls now share one list, which proves that videoads_show is sent before
  // the opened handler runs and videoads_finish before the reward handler.
  analytics->journal = &journal;
  video->ShowRewardedVideo();
  ASSERT_TRUE(RunUntil([&] { return !journal.empty() && journal.back() == "closed"; }));
  // The closed callback sends nothing of its own.
  EXPECT_EQ(journal, (Names{"videoads_show_ready", "videoads_show", "opened", "videoads_finish",
                            "rewarded DefaultRewardedVideo Revive 1", "closed"}));
  EXPECT_EQ(HouseAdNetwork::stats().rewardedRewarded, 1);
  // Every event carries the context's five parameters in order: strings left empty are absent.
  const auto& p = analytics->sent.front().parameters;
  // Fatal on a mismatch, because the lines below index up to p[4]. An empty string keeps its key
  // and its place and only loses its value, so positions stay fixed.
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0].first, "song_id");
  EXPECT_EQ(p[1].first, "song_name");
  EXPECT_EQ(p[2].first, "screen");
  EXPECT_EQ(p[3].first, "level");
  EXPECT_EQ(p[4].first, "type");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(p[0].second));
  // A number has no absent form here: an unset level is sent as 0, while an unset song id is sent
  // without a value.
  EXPECT_EQ(std::get<int32_t>(p[3].second), 0);
}

TEST_F(RewardedVideoServiceTest, TheContextFillsTheParameters) {
  video->Context().SongId = "Level01";
  video->Context().Type = AdsContext::ADS_TYPE_CONTINUE;
  video->Context().Level = 3;
  // LogVideoAds needs no loaded video; it takes the context as it stands at the moment of the
  // call, so the fields must be set before it.
  video->LogVideoAds("videoads_click");
  const auto& p = analytics->sent.back().parameters;
  EXPECT_EQ(std::get<std::string>(p[0].second), "Level01");
  EXPECT_EQ(std::get<int32_t>(p[3].second), 3);
  EXPECT_EQ(std::get<std::string>(p[4].second), "continue");
}

TEST_F(RewardedVideoServiceTest, AVideoClosedBeforeItsEndEarnsNothing) {
  WaitForVideo();
  int rewards = 0, closes = 0;
  video->onVideoAdRewardedEvent().Add([&](const std::string&, const std::string&, int) { ++rewards; });
  video->onVideoAdsClosedEvent().Add([&] { ++closes; });
  video->ShowRewardedVideo();
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }));
  HouseAdNetwork::CloseAd();  // the close control, halfway
  // Runs on for a second after the close, so that a late reward or a second close would be
  // counted.
  w().RunFor(1);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(closes, 1);
  const Names names = analytics->Names();
  // videoads_finish belongs to the reward, not to the close, so an abandoned video must not send
  // it.
  EXPECT_EQ(std::count(names.begin(), names.end(), "videoads_finish"), 0);
}

TEST_F(RewardedVideoServiceTest, AThrowingRewardHandlerIsLoggedAndTheCloseStillArrives) {
  WaitForVideo();
  LogCapture log;
  int later = 0, closes = 0;
  video->onVideoAdRewardedEvent().Add([](const std::string&, const std::string&, int) { throw std::runtime_error("boom"); });
  // Added after the throwing handler on purpose: its count shows whether the raise goes on past
  // the exception.
  video->onVideoAdRewardedEvent().Add([&](const std::string&, const std::string&, int) { ++later; });
  video->onVideoAdsClosedEvent().Add([&] { ++closes; });
  video->ShowRewardedVideo();
  ASSERT_TRUE(RunUntil([&] { return closes == 1; }));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Ads Analytics error: boom"));
  EXPECT_EQ(later, 0);  // the handlers after the throwing one miss this event
}

TEST_F(RewardedVideoServiceTest, ARewardWithNoSubscriberOnlyLogs) {
  LogCapture log;
  // Raised directly, without a show. With no reward handler the service skips videoads_finish too,
  // which the watched video above does send.
  HouseAdNetwork::RewardedVideo().rewarded.Raise(AdNetworkPlacementInfo{"DefaultRewardedVideo", "Revive", 1});
  EXPECT_TRUE(log.Contains(LogLevel::Info, "IronSourceRewardedVideo: RewardedVideoAdRewardedEvent"));
  EXPECT_TRUE(analytics->sent.empty());
}

TEST_F(RewardedVideoServiceTest, AvailabilityFollowsTheNetworkAndIsLogged) {
  LogCapture log;
  WaitForVideo();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "IronSourceRewardedVideo: RewardedVideoAvailabilityChangedEvent: True"));
  // The service must take the network's word from this event, even though a video was reported
  // available just before.
  HouseAdNetwork::RewardedVideo().availabilityChanged.Raise(false);
  EXPECT_FALSE(video->RewardedVideoAvailability());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "RewardedVideoAvailabilityChangedEvent: False"));
}

TEST_F(RewardedVideoServiceTest, ThePlacementFormAsksFirstAndSendsNoRequestWithoutAVideo) {
  int failures = 0;
  video->onVideoAdShowFailedEvent().Add([&](const std::string&) { ++failures; });
  video->ShowRewardedVideo("UnlockSong");
  // Half a second leaves room for a failure to come back, as it does for the form without a
  // placement, so the zero below means that no show was passed on.
  w().RunFor(0.5);
  EXPECT_EQ(analytics->Names(), (Names{"videoads_show_ready", "videoads_show_notready"}));
  EXPECT_EQ(failures, 0);  // the network never heard of it
}

TEST_F(RewardedVideoServiceTest, APlacementTheNetworkDoesNotKnowIsNone) {
  // An unknown name gives a null pointer rather than an empty placement, so callers have to check
  // before they read the reward.
  EXPECT_EQ(video->GetPlacement("Nowhere"), nullptr);
  auto known = video->GetPlacement("DefaultRewardedVideo");
  ASSERT_NE(known, nullptr);
  EXPECT_EQ(known->RewardName, "Revive");
  EXPECT_EQ(known->RewardAmount, 1);
}

TEST_F(RewardedVideoServiceTest, AClickSendsItsEvent) {
  WaitForVideo();
  video->ShowRewardedVideo();
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }));
  HouseAdNetwork::ClickAd();
  const Names names = analytics->Names();
  EXPECT_EQ(names.back(), "videoads_click");
}

using RewardedVideoWithoutBackEndTest = test::AdTest;

TEST_F(RewardedVideoWithoutBackEndTest, WithoutAnAnalyticsBackEndTheEventIsDroppedWithAnError) {
  rows_ = {*ServiceRegistry::Find("IronSourceRewardedVideo")};
  // The container gets a pointer to the rows, so they are kept in a member that lives on after
  // this line, and they must be set before the component is added. Video ads are the only row,
  // which leaves analytics without a provider.
  Bootstrap::rowsForTests = &rows_;
  w().CreateObject("Bootstrap")->AddComponent<Bootstrap>();
  LogCapture log;
  Bootstrap::GetService<IVideoAds>()->LogVideoAds("videoads_show");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing an analytics provider"));
}

}  // namespace
}  // namespace glyph

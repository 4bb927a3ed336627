// The game's ad triggers on our ad network: the rewarded-video unit's outcomes and the volume
// around a video, the interstitial manager's one load and the audio around an interstitial.
#include "game/ads/interstitial_manager.h"
#include "game/ads/video_add_unit.h"
#include "game/progress/player_data.h"
#include "game/shell/go_to_scene_button.h"
#include "game/shell/scene_loader.h"
#include "game/shell/scene_navigator.h"
#include "tests/ads/ad_fixture.h"

namespace glyph {
namespace {

class VideoAddUnitTest : public test::AdTest {
 protected:
  void Build(float savedVolume = 0.4f) {
    player = w().CreateObject("PlayerData")->AddComponent<PlayerData>();
    player->SaveAudioVolume(savedVolume);
    AudioListener::SetVolume(savedVolume);
    MakeContainer(AdRows());
    unit = w().CreateObject("GameCanvas")->AddComponent<VideoAddUnit>();
    unit->OnRewardWATCHED.Add([this] { ++watched; });
    unit->OnReardClosed.Add([this] { ++closed; });
    unit->OnRewardFailed.Add([this] { ++failed; });
    w().Step();
  }
  void WaitForVideo() { ASSERT_TRUE(RunUntil([this] { return unit->ServiceAvailable(); })); }
  PlayerData* player = nullptr;
  VideoAddUnit* unit = nullptr;
  int watched = 0, closed = 0, failed = 0;
};

// The game is muted before the video is asked for, and every outcome brings back the volume the
// player chose (not full volume).
TEST_F(VideoAddUnitTest, AWatchedVideoRewardsOnceAndRestoresThePlayersVolume) {
  Build(0.4f);
  WaitForVideo();
  unit->CallAd();
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  ASSERT_TRUE(RunUntil([this] { return closed == 1; }));
  EXPECT_EQ(watched, 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
}

TEST_F(VideoAddUnitTest, AVideoClosedEarlyOnlyClosesAndRestoresTheVolume) {
  Build(0.7f);
  WaitForVideo();
  unit->CallAd();
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }));
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  HouseAdNetwork::CloseAd();
  EXPECT_EQ(watched, 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f);
}

TEST_F(VideoAddUnitTest, AFailedVideoRestoresTheVolumeRaisesTheFailureAndLogsIt) {
  HouseAdNetwork::SetOutcomeOverride(AdOutcome::Fail);
  Build(0.5f);
  WaitForVideo();
  LogCapture log;
  unit->CallAd();
  ASSERT_TRUE(RunUntil([this] { return failed == 1; }));
  EXPECT_EQ(watched, 0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "The video could not be played"));
}

TEST_F(VideoAddUnitTest, WithNoVideoReadyTheUnitIsUnavailableAndAsksNothing) {
  HouseAdNetwork::SetOutcomeOverride(AdOutcome::NoFill);
  Build();
  w().RunFor(1);
  EXPECT_FALSE(unit->ServiceAvailable());
  unit->CallAd();
  w().RunFor(1);
  EXPECT_EQ(watched + closed + failed, 0);
  EXPECT_EQ(analytics->sent.size(), 0u);
}

// A second press while the video opens (the network's show delay) finds no video: it asks
// nothing, so no failure comes back to un-mute the game under the video.
TEST_F(VideoAddUnitTest, ASecondCallWhileTheVideoOpensAsksNothingAndTheGameStaysMuted) {
  Build(0.6f);
  WaitForVideo();
  unit->CallAd();
  w().Step();
  ASSERT_FALSE(HouseAdNetwork::showing());  // still opening
  EXPECT_FALSE(unit->ServiceAvailable());
  unit->CallAd();
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }));
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  ASSERT_TRUE(RunUntil([this] { return closed == 1; }));
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(watched, 1);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.6f);
  EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"videoads_show_ready", "videoads_show", "videoads_finish"}));
}

using VideoAddUnitAloneTest = test::AdTest;

TEST_F(VideoAddUnitAloneTest, WithoutAContainerATestModeUnitRewardsAtOnce) {
  LogCapture log;
  auto* unit = w().CreateObject("GameCanvas")->AddComponent<VideoAddUnit>();
  w().Step();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "No bootstrap in scene, ads not working"));
  EXPECT_FALSE(unit->ServiceAvailable());
  unit->testmode = true;
  int watched = 0;
  unit->OnRewardWATCHED.Add([&] { ++watched; });
  EXPECT_TRUE(unit->ServiceAvailable());
  unit->CallAd();
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(AudioListener::volume(), 1.0f);  // no ad, no muting
}

class InterstitialManagerTest : public test::AdTest {};

// The manager may start before the container in the first frame: its one load must still find
// the ad network started (before, it reached an unstarted network and failed for the whole run).
TEST_F(InterstitialManagerTest, ItsOneLoadFindsTheNetworkStartedWhicheverStartsFirst) {
  auto* manager = w().CreateObject("InterstitialManager")->AddComponent<InterstitialManager>();
  MakeContainer(AdRows(), /*start=*/false);
  w().Step();  // the manager's Start comes first: it was created first
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::IsInterstitialReady(); }, 2));
  EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"fullads_request", "fullads_request_success"}));
  (void)manager;
}

TEST_F(InterstitialManagerTest, AReadyInterstitialShowsWithTheGameAudioHeldUntilItCloses) {
  MakeContainer(AdRows(), false);
  auto* manager = w().CreateObject("InterstitialManager")->AddComponent<InterstitialManager>();
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::IsInterstitialReady(); }, 2));
  manager->DisplayInterstitial();
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }, 1));
  EXPECT_TRUE(AudioListener::pause());
  ASSERT_TRUE(RunUntil([] { return !HouseAdNetwork::showing(); }, 3));
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_EQ(HouseAdNetwork::stats().interstitialsShown, 1);
  // Nothing asks for another: the next press finds none ready.
  LogCapture log;
  manager->DisplayInterstitial();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Interstital not ready"));
}

TEST_F(InterstitialManagerTest, ASecondManagerDestroysItself) {
  auto* first = w().CreateObject("InterstitialManager")->AddComponent<InterstitialManager>();
  GameObject* second = w().CreateObject("InterstitialManager2");
  Ref<GameObject> secondRef(second);
  second->AddComponent<InterstitialManager>();
  EXPECT_FALSE(secondRef.alive());
  EXPECT_EQ(InterstitialManager::Instance, first);
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

class GoToSceneButtonTest : public test::AdTest {
 protected:
  void SetUp() override {
    AdTest::SetUp();
    w().CreateObject("SceneNavigator")->AddComponent<SceneNavigator>();
    MakeContainer(AdRows(), false);
    manager = w().CreateObject("InterstitialManager")->AddComponent<InterstitialManager>();
    ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::IsInterstitialReady(); }, 2));
    SceneLoader::TargetScene.clear();
    button = w().CreateObject("MenuButton")->AddComponent<GoToSceneButton>();
  }
  InterstitialManager* manager = nullptr;
  GoToSceneButton* button = nullptr;
};

TEST_F(GoToSceneButtonTest, WithoutDisplayAdItOnlyTravels) {
  button->placement = InterstitialPlacement::None;
  button->GoToScene("LevelSelect");
  EXPECT_EQ(SceneLoader::TargetScene, "LevelSelect");
  w().RunFor(1);
  EXPECT_FALSE(HouseAdNetwork::showing());
  EXPECT_TRUE(HouseAdNetwork::IsInterstitialReady());  // untouched
}

// The interstitial is asked for and the travel goes in the same call; the ad, on the network's
// kept object, comes up over whatever scene follows.
TEST_F(GoToSceneButtonTest, WithDisplayAdAReadyInterstitialShowsAndTheTravelDoesNotWait) {
  button->placement = InterstitialPlacement::RunOver;
  button->GoToScene("LevelSelect");
  EXPECT_EQ(SceneLoader::TargetScene, "LevelSelect");
  ASSERT_TRUE(RunUntil([] { return HouseAdNetwork::showing(); }, 1));
  EXPECT_EQ(HouseAdNetwork::onScreen().kind, HouseAdKind::Interstitial);
}

}  // namespace
}  // namespace glyph

// The ad network's start-up through IronSourceService: what it passes, in which order, per build.
#include "engine/folders.h"
#include "engine/resources.h"
#include "game/ads/ad_contracts.h"
#include "game/ads/ironsource_service.h"
#include "game/services/configuration_records.h"
#include "tests/ads/ad_fixture.h"

namespace glyph {
namespace {

using Calls = std::vector<std::string>;

// Starts the ad network inside each test rather than in SetUp, since the start itself is under
// test. Start sets the debug flag before it builds the container, because building it is what
// starts the network and the flag decides which calls are made. The tests then read
// HouseAdNetwork's static record of those calls.
class AdNetworkStartTest : public test::AdTest {
 protected:
  void TearDown() override {
    // Resources are held statically, so a record registered by one test would still be there for
    // the next test's start.
    Resources::Clear();
    AdTest::TearDown();
  }
  void Start(int debug) {
    Application::SetDebugBuildForTests(debug);
    MakeContainer(AdRows());
  }
};

TEST_F(AdNetworkStartTest, AReleaseBuildStartsWithoutDebuggingOrTheIntegrationCheck) {
  Start(0);
  EXPECT_EQ(HouseAdNetwork::startupCalls(), (Calls{"SetConsent(true)", "Init"}));
  EXPECT_TRUE(HouseAdNetwork::initialized());
  EXPECT_EQ(HouseAdNetwork::adUnits(), (Calls{"rewardedvideo", "interstitial", "offerwall", "banner"}));
}

TEST_F(AdNetworkStartTest, ADebugBuildDebugsBeforeAndValidatesAfterTheStart) {
  Start(1);
  EXPECT_EQ(HouseAdNetwork::startupCalls(),
            (Calls{"SetConsent(true)", "SetAdaptersDebug(true)", "Init", "ValidateIntegration"}));
}

// The record's consent is passed as it stands: a deployment that says no consent is not told
// the network otherwise.
TEST_F(AdNetworkStartTest, TheRecordsConsentIsPassedAsItStands) {
  IronSourceConfiguration record;
  record.appKeyAndroid = "android-key";
  record.consent = false;
  // Registered before Start, since the consent is passed on while the container is built.
  Resources::Register<IronSourceConfiguration>("ironsource", record);
  Start(0);
  EXPECT_FALSE(HouseAdNetwork::consent());
  EXPECT_EQ(HouseAdNetwork::startupCalls().front(), "SetConsent(false)");
}

TEST_F(AdNetworkStartTest, WithoutItsRecordTheNetworkStaysUnstartedAndNoVideoComes) {
  const std::filesystem::path content = Folders::DataPath();
  test::TempDir empty;  // a content folder without the record
  Folders::SetDataPath(empty.path());
  LogCapture log;
  Start(0);
  // A second of frames would give a started network time to load, so the missing video below is
  // not merely a late one.
  w().RunFor(1);
  Folders::SetDataPath(content);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not found ironsource asset"));
  EXPECT_FALSE(HouseAdNetwork::initialized());
  EXPECT_TRUE(HouseAdNetwork::startupCalls().empty());
  EXPECT_FALSE(Bootstrap::GetService<IVideoAds>()->RewardedVideoAvailability());
}

TEST_F(AdNetworkStartTest, TheAppsPauseReachesTheNetwork) {
  Start(0);
  w().SendApplicationPause(true);
  EXPECT_TRUE(HouseAdNetwork::appPaused());
  w().SendApplicationPause(false);
  EXPECT_FALSE(HouseAdNetwork::appPaused());
}

}  // namespace
}  // namespace glyph

// ad_fixture.h: a world with the service container holding the ad rows only (so the recording
// analytics back end the test adds is the first IAnalytics), our ad network on quick settings,
// and helpers to run real time until something happens.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/ads/network/house_ad_network.h"
#include "game/analytics/i_analytics.h"
#include "game/services/bootstrap.h"
#include "tests/support/headless_world.h"

namespace glyph::test {

// Every event that reaches it, with its parameters, in order.
struct RecordingAnalytics : PlainService, IAnalytics {
  struct Sent {
    std::string name;
    AnalyticsParameters parameters;
    bool withParameters = false;
  };
  std::vector<Sent> sent;
  std::vector<std::string>* journal = nullptr;  // a shared log of events and handlers, when given
  void LogEvent(const std::string& eventName) override {
    sent.push_back({eventName, {}, false});
    if (journal) journal->push_back(eventName);
  }
  void LogEvent(const std::string& eventName, const AnalyticsParameters& param) override {
    sent.push_back({eventName, param, true});
    if (journal) journal->push_back(eventName);
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Sent& s : sent) out.push_back(s.name);
    return out;
  }
};

class AdTest : public ::testing::Test {
 protected:
  // The network's quick settings: every outcome in well under a second of simulated time.
  static AdNetworkSettings Quick() {
    AdNetworkSettings s;
    s.loadDelaySeconds = 0.1;
    s.showDelaySeconds = 0.05;
    s.videoSeconds = 0.5;
    s.interstitialSeconds = 0.3;
    s.autoCloseSeconds = 0.2;
    s.musicSeconds = 0;
    return s;
  }

  void SetUp() override {
    HouseAdNetwork::Reset();
    HouseAdNetwork::SetSettingsForTests(Quick());
    HouseAdNetwork::SetOutcomeOverride(std::nullopt);
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
  }

  void TearDown() override {
    world.reset();
    Bootstrap::rowsForTests = nullptr;
    HouseAdNetwork::SetSettingsForTests(std::nullopt);
    HouseAdNetwork::SetOutcomeOverride(std::nullopt);
    HouseAdNetwork::Reset();
    Application::SetDebugBuildForTests(-1);
    AudioListener::SetVolume(1);
    AudioListener::SetPause(false);
  }

  // The container with the rows named (from the registry), a recording back end appended, and
  // its start-up frame run when `start`.
  Bootstrap* MakeContainer(const std::vector<std::string>& rowNames, bool start = true) {
    rows_.clear();
    for (const std::string& name : rowNames) rows_.push_back(*ServiceRegistry::Find(name));
    Bootstrap::rowsForTests = &rows_;
    Bootstrap* b = w().CreateObject("Bootstrap")->AddComponent<Bootstrap>();
    analytics = b->AddService<RecordingAnalytics>();
    if (start) w().Step();
    return b;
  }
  static std::vector<std::string> AdRows() {
    return {"IronsourceBanner", "IronSourceInterstitial", "IronSourceRewardedVideo", "IronSourceService",
            "DoOnMainThread", "ConfigurationService", "AdsContext"};
  }

  bool RunUntil(const std::function<bool()>& done, double seconds = 5) { return w().RunUntil(done, seconds); }
  World& w() { return **world; }

  std::unique_ptr<HeadlessWorld> world = std::make_unique<HeadlessWorld>();
  RecordingAnalytics* analytics = nullptr;
  std::vector<ServiceRow> rows_;
};

}  // namespace glyph::test

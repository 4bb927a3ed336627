// analytics_world.h: a headless world with the service container and the analytics room's real
// services, on a data folder of the test's choosing, started as the game starts them: the
// start-up frame, the dependency check (waited for on the wall clock), the frames after it.
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/folders.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/analytics/analytics_suite.h"
#include "game/analytics/attribution_sdk.h"
#include "game/analytics/google_service_checker.h"
#include "game/analytics/push_messaging.h"
#include "game/analytics/remote_config.h"
#include "game/services/bootstrap.h"
#include "game/services/do_on_main_thread.h"
#include "game/services/service_configurations.h"
#include "tests/analytics/store_reading.h"
#include "tests/support/analytics_layers.h"

namespace glyph::test {

class AnalyticsWorld {
 public:
  struct Options {
    int platform = Application::kLinuxPlatformCode;
    std::vector<std::string> packagesOff;
    AnalyticsSettings settings;
    bool start = true;  // run the start-up frame and wait for the check
  };

  AnalyticsWorld(const std::filesystem::path& dataDir, Options options) {
    ResetAnalyticsLayers();
    Folders::SetPersistentDataPath(dataDir);
    PlayerPrefs::Reload();
    Input::Reset();
    AnalyticsStorage::UseSettings(options.settings);
    Application::SetPlatformCode(options.platform);
    ServiceConfigurations::SetPackagesOffForRun(options.packagesOff);
    world_ = std::make_unique<World>();
    world_->CreateObject("Bootstrap")->AddComponent<Bootstrap>();
    if (options.start) Start();
  }
  explicit AnalyticsWorld(const std::filesystem::path& dataDir) : AnalyticsWorld(dataDir, Options{}) {}

  ~AnalyticsWorld() {
    world_.reset();
    ResetAnalyticsLayers();
    Application::SetPlatformCode(Application::kLinuxPlatformCode);
    ServiceConfigurations::SetPackagesOffForRun({});
    PlayerPrefs::Reload();
  }

  // The start-up frame, the check's end, and two frames: one enables the services, the next
  // drains what enabling queued.
  void Start() {
    world_->Step();
    if (auto* checker = Bootstrap::GetService<GoogleServiceChecker>()) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!checker->IsFinishedChecking() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_TRUE(checker->IsFinishedChecking());
    }
    Step(2);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world_->Step();
  }
  // Steps frames until `done` holds (the main-thread queue brings work from worker threads).
  template <class Pred>
  bool StepUntil(Pred done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      world_->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // What reached the store so far.
  std::vector<EventRow> Events() {
    if (EventStore* store = AnalyticsStorage::Current()) store->Flush();
    if (!std::filesystem::exists(AnalyticsStorePath())) return {};
    return ReadEvents(AnalyticsStorePath());
  }
  std::vector<EventRow> EventsNamed(const std::string& name) {
    std::vector<EventRow> out;
    for (EventRow& e : Events())
      if (e.name == name) out.push_back(e);
    return out;
  }

  World& world() { return *world_; }

 private:
  std::unique_ptr<World> world_;
};

}  // namespace glyph::test

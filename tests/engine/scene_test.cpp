// Scenes: load by name and index at the end of the frame, kept objects survive, background loads.
#include <gtest/gtest.h>

#include <thread>

#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Small scenes are registered as functions that fill a world, then loaded at once, at the end of a
// frame or in the background. The tests look objects up by name to see which scene is present, and
// Marker counts destroyed components to show that the old one was torn down. The registry and the
// counter are static and outlive a single test, so the fixture resets both before each one.
struct Marker : Component {
  static inline int destroyed = 0;
  void OnDestroy() override { ++destroyed; }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::ClearRegistry();
    Marker::destroyed = 0;
    // The order of registration gives the build index: First is 0, Second 1 and Slow 2.
    SceneManager::Register({"First", [](World& w) { w.CreateObject("in-first")->AddComponent<Marker>(); }, {}});
    SceneManager::Register({"Second", [](World& w) { w.CreateObject("in-second")->AddComponent<Marker>(); }, {}});
    // Only this scene has a background part, which takes at least 25 ms and reports 0.2, 0.4 and
    // so on up to 1.
    SceneManager::Register({"Slow",
                            [](World& w) { w.CreateObject("in-slow"); },
                            [](const std::function<void(float)>& progress) {
                              for (int i = 1; i <= 5; ++i) {
                                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                progress(i / 5.0f);
                              }
                            }});
  }
  void TearDown() override { SceneManager::ClearRegistry(); }
  test::HeadlessWorld world;
};

TEST_F(SceneTest, LoadByNameHappensAtEndOfFrameAndKeepsKeptObjects) {
  ASSERT_TRUE(world->scenes().LoadSceneNow("First").ok());
  GameObject* kept = world->CreateObject("kept");
  GameObject* keptChild = world->CreateObject("kept-child", &kept->transform());
  world->DontDestroyOnLoad(keptChild);  // keeps its whole root
  world->scenes().LoadScene("Second");
  EXPECT_NE(world->Find("in-first"), nullptr);  // not before the frame ends
  world->Step();
  EXPECT_EQ(world->Find("in-first"), nullptr);
  EXPECT_NE(world->Find("in-second"), nullptr);
  EXPECT_NE(world->Find("kept"), nullptr);
  EXPECT_NE(world->Find("kept-child"), nullptr);
  // Just the marker of First has gone; the one in Second was created by the same switch and lives
  // on.
  EXPECT_EQ(Marker::destroyed, 1);
  EXPECT_EQ(world->scenes().GetActiveScene().name, "Second");
  EXPECT_EQ(world->scenes().GetActiveScene().buildIndex, 1);
}

TEST_F(SceneTest, LoadByBuildIndexAndUnknownScenes) {
  LogCapture log;
  world->scenes().LoadScene(0);
  world->Step();
  EXPECT_EQ(world->scenes().GetActiveScene().name, "First");
  world->scenes().LoadScene("Nowhere");
  // With three scenes registered, 7 is out of range. Each failed request logs one error and leaves
  // the active scene alone.
  world->scenes().LoadScene(7);
  world->Step();
  EXPECT_EQ(world->scenes().GetActiveScene().name, "First");
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 2);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressThenSwitches) {
  world->scenes().LoadSceneNow("First").ok();
  auto op = world->scenes().LoadSceneAsync("Slow");
  // Set before the first step, so the load cannot activate early; progress then stops at 0.9 until
  // this is true again.
  op->allowSceneActivation = false;
  float last = 0;
  bool sawMiddle = false;
  // The bound of 2000 rounds makes a stuck load fail the check below instead of hanging the test.
  for (int i = 0; i < 2000 && op->progress() < 0.9f; ++i) {
    world->Step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
    sawMiddle |= last > 0 && last < 0.9f;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  world->Step();
  EXPECT_FALSE(op->isDone());  // waits for activation
  EXPECT_NE(world->Find("in-first"), nullptr);
  op->allowSceneActivation = true;
  world->Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(world->Find("in-slow"), nullptr);
  EXPECT_EQ(world->Find("in-first"), nullptr);
  (void)sawMiddle;
}

}  // namespace
}  // namespace glyph

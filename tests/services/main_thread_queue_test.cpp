// The main-thread queue's drain: order, actions queued while it drains, and an action that throws.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "engine/world.h"
#include "game/services/do_on_main_thread.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

class MainThreadQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { DoOnMainThread::Clear(); }
  void TearDown() override { DoOnMainThread::Clear(); }
  std::vector<int> ran;
};

TEST_F(MainThreadQueueTest, RunsQueuedActionsOncePerFrameInOrder) {
  test::HeadlessWorld world;
  world->CreateObject("DoOnMainThread")->AddComponent<DoOnMainThread>();
  for (int i = 0; i < 3; ++i) DoOnMainThread::QueueOnMainThread([this, i] { ran.push_back(i); });
  EXPECT_TRUE(ran.empty());
  world->Step();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  world->Step();
  EXPECT_EQ(ran.size(), 3u);
}

TEST_F(MainThreadQueueTest, ActionsQueuedDuringTheDrainRunInTheSameDrain) {
  DoOnMainThread::QueueOnMainThread([this] {
    ran.push_back(1);
    DoOnMainThread::QueueOnMainThread([this] { ran.push_back(3); });
    // From a worker thread too, while the drain runs.
    std::thread worker([this] { DoOnMainThread::QueueOnMainThread([this] { ran.push_back(4); }); });
    worker.join();
  });
  DoOnMainThread::QueueOnMainThread([this] { ran.push_back(2); });
  DoOnMainThread::Drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(DoOnMainThread::Pending(), 0u);
}

TEST_F(MainThreadQueueTest, AnActionThatThrowsEndsThisDrainAndTheRestRunNext) {
  LogCapture log;
  DoOnMainThread::QueueOnMainThread([this] { ran.push_back(1); });
  DoOnMainThread::QueueOnMainThread([] { throw std::runtime_error("boom"); });
  DoOnMainThread::QueueOnMainThread([this] { ran.push_back(2); });
  DoOnMainThread::Drain();
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));
  DoOnMainThread::Drain();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// A worker that finishes while the program ends (a remote-config fetch, joined by its own static
// object at exit) queues its answer after main has returned. Made before the queue, this object
// is destroyed after it would be: the queue must still take the action (the sanitizer build saw
// the fetch's answer written into the queue's freed storage).
struct QueuesWhileTheProgramEnds {
  ~QueuesWhileTheProgramEnds() { DoOnMainThread::QueueOnMainThread([] {}); }
};

TEST(MainThreadQueueAtExit, TakesAnActionQueuedWhileTheProgramEnds) {
  static QueuesWhileTheProgramEnds queuesAtExit;
  DoOnMainThread::QueueOnMainThread([] {});
  SUCCEED();
}

}  // namespace
}  // namespace glyph

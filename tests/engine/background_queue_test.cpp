// The background queue: a player's job goes first, a shutdown drops what is queued and tells the
// running job to stop, and the worker can be lowered to the idle priority. Waits are on
// conditions with generous bounds, never on the clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/background_queue.h"

#if defined(__linux__)
#include <sched.h>
#include <sys/resource.h>
#endif

namespace glyph {
namespace {
using namespace std::chrono_literals;

// A job that holds the worker until released.
struct Hold {
  std::mutex mutex;
  std::condition_variable changed;
  bool running = false, released = false;
  BackgroundQueue::Job Job() {
    return [this] {
      std::unique_lock lock(mutex);
      running = true;
      changed.notify_all();
      changed.wait_for(lock, 120s, [this] { return released; });
    };
  }
  bool WaitRunning() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 120s, [this] { return running; });
  }
  void Release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
  }
};

TEST(BackgroundQueue, AJobPushedInFrontRunsBeforeTheQueuedOnes) {
  BackgroundQueue queue;
  Hold hold;
  queue.Push(hold.Job());
  ASSERT_TRUE(hold.WaitRunning());
  std::string order;  // written by the worker only, read after Drain
  queue.Push([&] { order += "a"; });
  queue.Push([&] { order += "b"; });
  queue.PushFront([&] { order += "P"; });
  EXPECT_FALSE(queue.Idle());
  hold.Release();
  queue.Drain();
  EXPECT_EQ(order, "Pab");
  EXPECT_TRUE(queue.Idle());
}

TEST(BackgroundQueue, ShutdownTellsTheRunningJobToStopAndDropsTheQueuedOnes) {
  BackgroundQueue queue;
  std::atomic<bool> started{false}, sawStop{false}, queuedRan{false};
  queue.Push([&] {
    started = true;
    const auto end = std::chrono::steady_clock::now() + 120s;  // a long render, block by block
    while (!BackgroundQueue::Stopping() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
    sawStop = BackgroundQueue::Stopping();
  });
  queue.Push([&] { queuedRan = true; });
  const auto end = std::chrono::steady_clock::now() + 120s;
  while (!started && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(1ms);
  ASSERT_TRUE(started);
  EXPECT_FALSE(BackgroundQueue::Stopping()) << "only a worker's job asks";
  queue.Shutdown();
  EXPECT_TRUE(sawStop);
  EXPECT_FALSE(queuedRan);
  queue.Push([&] { queuedRan = true; });  // ignored from now on
  queue.Drain();
  EXPECT_FALSE(queuedRan);
}

TEST(BackgroundQueue, TheWorkerRunsAtTheIdlePriorityOnceLowered) {
  BackgroundQueue queue;
  int policy = -1, nice = -100;
  const auto sample = [&] {
#if defined(__linux__)
    policy = sched_getscheduler(0);
    nice = getpriority(PRIO_PROCESS, 0);  // this thread's on Linux
#endif
  };
  queue.Push(sample);
  queue.Drain();
  EXPECT_EQ(queue.priority(), WorkerPriority::Normal) << "a queue nobody lowered runs as every thread";
#if defined(__linux__)
  EXPECT_NE(policy, SCHED_IDLE);
  queue.LowerPriority();
  queue.Push(sample);
  queue.Drain();
  ASSERT_NE(queue.priority(), WorkerPriority::Normal);
  if (queue.priority() == WorkerPriority::Idle) EXPECT_EQ(policy, SCHED_IDLE);
  else EXPECT_EQ(nice, 19);
  // The thread that asked is untouched.
  EXPECT_NE(sched_getscheduler(0), SCHED_IDLE);
#endif
}

}  // namespace
}  // namespace glyph

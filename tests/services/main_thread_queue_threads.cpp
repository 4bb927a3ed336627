// The main-thread queue under many producer threads while the main thread drains (run under the
// thread sanitizer too): every action runs once, and each producer's actions run in its order.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "game/services/do_on_main_thread.h"

namespace glyph {
namespace {

TEST(MainThreadQueueThreads, ManyProducersWhileTheMainThreadDrains) {
  constexpr int kProducers = 8;
  constexpr int kEach = 2000;
  DoOnMainThread::Clear();
  std::vector<std::vector<int>> seen(kProducers);  // touched by the main thread only
  std::atomic<int> done{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([p, &seen, &done] {
      for (int i = 0; i < kEach; ++i) DoOnMainThread::QueueOnMainThread([p, i, &seen] { seen[p].push_back(i); });
      done.fetch_add(1);
    });
  }
  while (done.load() < kProducers) DoOnMainThread::Drain();
  for (std::thread& t : producers) t.join();
  DoOnMainThread::Drain();
  for (int p = 0; p < kProducers; ++p) {
    ASSERT_EQ(seen[p].size(), static_cast<size_t>(kEach)) << "producer " << p;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[p][i], i) << "producer " << p;
  }
}

}  // namespace
}  // namespace glyph

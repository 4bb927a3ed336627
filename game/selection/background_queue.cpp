// background_queue.cpp: the worker loop.
#include "game/selection/background_queue.h"

namespace glyph {

// Runs jobs one at a time on a worker thread, taking them from the front of a shared deque. Pushes
// add under the mutex and signal wake_, which Run sleeps on; Run signals idle_ for Drain once the
// deque is empty. Shutdown sets stopping_, which makes later pushes drop their job and ends the
// loop.
BackgroundQueue& BackgroundQueue::Get() {
  static BackgroundQueue queue;
  return queue;
}

// worker_ is the last member declared, so the mutex, conditions and flags exist before Run uses
// them.
BackgroundQueue::BackgroundQueue() : worker_([this] { Run(); }) {}

BackgroundQueue::~BackgroundQueue() { Shutdown(); }

void BackgroundQueue::Shutdown() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
}

void BackgroundQueue::Push(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundQueue::PushFront(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    jobs_.push_front(std::move(job));
  }
  wake_.notify_one();
}

void BackgroundQueue::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return (jobs_.empty() || stopping_) && !busy_; });
}

bool BackgroundQueue::Idle() const {
  std::lock_guard lock(mutex_);
  return jobs_.empty() && !busy_;
}

void BackgroundQueue::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) {  // what is still queued is dropped: nothing waits for it at exit
      jobs_.clear();
      idle_.notify_all();
      return;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    // Unlocked so jobs can be pushed meanwhile, even by the job itself; busy_ keeps Drain waiting.
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace glyph

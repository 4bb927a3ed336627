// background_queue.cpp: the worker loop and its priority.
#include "engine/background_queue.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace glyph {
namespace {

// The queue whose job runs on this thread, for Stopping().
thread_local const std::atomic<bool>* t_stopping = nullptr;

// Lowers the calling thread only (Linux schedules threads one by one).
WorkerPriority LowerThisThread() {
#if defined(__linux__)
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  // The idle I/O class: the cache's reads and writes wait for everybody else's.
  constexpr int kWhoProcess = 1, kClassIdle = 3, kClassShift = 13;
  syscall(SYS_ioprio_set, kWhoProcess, static_cast<int>(tid), kClassIdle << kClassShift);
  sched_param param{};
  param.sched_priority = 0;
  if (pthread_setschedparam(pthread_self(), SCHED_IDLE, &param) == 0) return WorkerPriority::Idle;
  if (setpriority(PRIO_PROCESS, tid, 19) == 0) return WorkerPriority::Nice;
#endif
  return WorkerPriority::Normal;
}

}  // namespace

BackgroundQueue& BackgroundQueue::Get() {
  static BackgroundQueue queue;
  return queue;
}

bool BackgroundQueue::Stopping() { return t_stopping && t_stopping->load(); }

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

void BackgroundQueue::LowerPriority() {
  {
    std::lock_guard lock(mutex_);
    lower_ = true;
  }
  wake_.notify_one();  // applied before the next job, or now when the worker waits for one
}

void BackgroundQueue::Run() {
  t_stopping = &stopping_;
  bool lowered = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this, &lowered] {
      return stopping_ || !jobs_.empty() || (lower_ && !lowered);
    });
    if (lower_ && !lowered) {
      applied_ = LowerThisThread();
      lowered = true;  // asked once: a refusal is not asked again
    }
    if (stopping_) {  // what is still queued is dropped: nothing waits for it at exit
      jobs_.clear();
      idle_.notify_all();
      return;
    }
    if (jobs_.empty()) continue;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    job = nullptr;  // what the job holds goes with it, outside the lock
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace glyph

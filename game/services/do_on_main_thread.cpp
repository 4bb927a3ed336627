// do_on_main_thread.cpp: the queue, guarded by one lock. The drain tests and takes an action under
// the lock and runs it outside it, so producers never wait for an action to finish.
#include "game/services/do_on_main_thread.h"

#include <deque>
#include <exception>
#include <mutex>
#include <string>

#include "engine/log.h"
#include "engine/world.h"

namespace glyph {
namespace {

struct TaskQueue {
  std::mutex lock;
  std::deque<std::function<void()>> tasks;
};

// Never destroyed: a worker may still queue its answer while the program ends (a remote-config
// fetch is joined by its own static object at exit, which may outlast this one).
TaskQueue& Queue() {
  static TaskQueue& queue = *new TaskQueue;
  return queue;
}

}  // namespace

void DoOnMainThread::QueueOnMainThread(std::function<void()> task) {
  if (!task) return;
  TaskQueue& q = Queue();
  std::lock_guard guard(q.lock);
  q.tasks.push_back(std::move(task));
}

void DoOnMainThread::Start() { world().DontDestroyOnLoad(gameObject()); }

void DoOnMainThread::Update() { Drain(); }

void DoOnMainThread::Drain() {
  TaskQueue& q = Queue();
  while (true) {
    std::function<void()> task;
    {
      std::lock_guard guard(q.lock);
      if (q.tasks.empty()) return;
      task = std::move(q.tasks.front());
      q.tasks.pop_front();
    }
    try {
      task();
    } catch (const std::exception& e) {
      Log::Error(std::string("DoOnMainThread: an action failed: ") + e.what());
      return;
    } catch (...) {
      Log::Error("DoOnMainThread: an action failed");
      return;
    }
  }
}

size_t DoOnMainThread::Pending() {
  TaskQueue& q = Queue();
  std::lock_guard guard(q.lock);
  return q.tasks.size();
}

void DoOnMainThread::Clear() {
  TaskQueue& q = Queue();
  std::lock_guard guard(q.lock);
  q.tasks.clear();
}

}  // namespace glyph

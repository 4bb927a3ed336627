// background_queue.h: the one worker thread for slow work nobody must wait a frame for (charting a
// player's song, rendering music, cutting previews), one job after the other. A job asked for by
// the player (a preview) goes before the queued ones. The window's game lowers the worker's
// priority, so a frame, a run or a render someone waits for always goes first.
#pragma once
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace glyph {

// How the worker thread is scheduled.
enum class WorkerPriority {
  Normal,  // as every other thread
  Idle,    // Linux SCHED_IDLE: runs only on a core nothing else wants
  Nice,    // where SCHED_IDLE is refused: the lowest nice value (19)
};

class BackgroundQueue {
 public:
  using Job = std::function<void()>;
  static BackgroundQueue& Get();  // the process's queue

  BackgroundQueue();
  ~BackgroundQueue();  // as Shutdown
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  void Push(Job job);       // after every queued job
  void PushFront(Job job);  // before them
  // Blocks until every job queued so far has run (tests, tools).
  void Drain();
  bool Idle() const;
  // Runs every job from the next one on at the lowest priority the system grants (SCHED_IDLE, else
  // nice 19, and the idle I/O class). One way: a thread cannot take a higher priority back
  // without privileges. Headless runs leave the worker as it is, so their timing stays the same.
  void LowerPriority();
  WorkerPriority priority() const { return applied_.load(); }
  // Drops the queued jobs, tells the running one to stop (Stopping()) and waits for it, then stops
  // the thread; later pushes are ignored. The program calls it before it ends, while everything a
  // job touches still lives. A job that stops early must leave no half-written file.
  void Shutdown();

  // Inside a job (on a queue's worker): whether that queue is shutting down, so long work can stop
  // between its steps. False on any other thread.
  static bool Stopping();

 private:
  void Run();
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  std::atomic<bool> stopping_{false};
  bool lower_ = false;  // under mutex_
  std::atomic<WorkerPriority> applied_{WorkerPriority::Normal};
  std::thread worker_;
};

}  // namespace glyph

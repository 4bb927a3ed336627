// background_queue.h: one worker thread that runs the selection screen's slow jobs (charting a
// player's song, rendering music, cutting previews) one after the other, so the screen's frames
// never wait for them. A job asked for by the player (a preview) goes before the queued ones.
#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace glyph {

class BackgroundQueue {
 public:
  using Job = std::function<void()>;
  static BackgroundQueue& Get();  // the process's queue

  BackgroundQueue();
  ~BackgroundQueue();  // finishes the running job, drops the queued ones
  BackgroundQueue(const BackgroundQueue&) = delete;
  BackgroundQueue& operator=(const BackgroundQueue&) = delete;

  void Push(Job job);    // after every queued job
  void PushFront(Job job);  // before them
  // Blocks until every job queued so far has run (tests, tools).
  void Drain();
  bool Idle() const;
  // Finishes the running job, drops the queued ones and stops the thread; later pushes are
  // ignored. The program calls it before it ends, while everything a job touches still lives.
  void Shutdown();

 private:
  void Run();
  mutable std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<Job> jobs_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace glyph

// do_on_main_thread.h: the main-thread queue. Any thread may queue an action; the main thread runs
// them once per frame, in the order they were queued.
#pragma once
#include <cstddef>
#include <functional>

#include "engine/component.h"

namespace glyph {

class DoOnMainThread : public Component {
 public:
  // Appends an action; callable from any thread.
  static void QueueOnMainThread(std::function<void()> task);
  void Initial() {}

  void Start() override;   // keeps its object across scene changes
  void Update() override;  // the frame's drain

  // Runs queued actions until the queue is empty, also those queued meanwhile. An action that
  // throws ends this drain; the rest wait for the next one. Main thread only.
  static void Drain();
  static size_t Pending();
  static void Clear();  // drops every queued action (between tests)
};

}  // namespace glyph

// log_test.cpp: the log's sinks when other threads write.
#include "engine/log.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace glyph {
namespace {

// A capture in a test often ends while a worker thread (a fetch, a check) still writes: once
// RemoveSink has returned, that sink must never be called again, or it reads a freed capture.
TEST(LogSinks, ASinkRemovedWhileAnotherThreadWritesIsNeverCalledAfterItsRemoval) {
  std::atomic<bool> inside{false}, release{false}, removed{false}, calledAfterRemoval{false};
  const int first = Log::AddSink([&](const LogLine& line) {
    if (line.text != "held") return;
    inside = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!release && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  });
  const int second = Log::AddSink([&](const LogLine& line) {
    if (line.text == "held" && removed) calledAfterRemoval = true;
  });
  Log::SetQuiet(true);
  std::thread writer([] { Log::Info("held"); });
  while (!inside) std::this_thread::yield();
  std::thread remover([&] {
    Log::RemoveSink(second);
    removed = true;
  });
  // Give the removal time to finish, if it does not wait for the write in flight.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  release = true;
  writer.join();
  remover.join();
  Log::RemoveSink(first);
  Log::SetQuiet(false);
  EXPECT_TRUE(removed);
  EXPECT_FALSE(calledAfterRemoval);
}

// A sink may write to the log itself (on the same thread) without waiting for itself.
TEST(LogSinks, ASinkThatLogsDoesNotWaitForItself) {
  int calls = 0;
  const int token = Log::AddSink([&](const LogLine& line) {
    ++calls;
    if (line.text == "outer") Log::Info("inner");
  });
  Log::SetQuiet(true);
  Log::Info("outer");
  Log::SetQuiet(false);
  Log::RemoveSink(token);
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace glyph

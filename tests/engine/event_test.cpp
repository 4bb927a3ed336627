// Static events: add, remove, raise in order, removal during a raise, subscriptions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/event.h"

namespace glyph {
namespace {

TEST(Event, RaiseWithNoHandlersDoesNothing) {
  Event<> e;
  e.Raise();
  EXPECT_EQ(e.Count(), 0u);
}

TEST(Event, HandlersRunInOrderOfAdding) {
  Event<int> e;
  std::vector<int> seen;
  // The last digit tells the handlers apart: raising 4 gives 4 * 10 + 1 = 41 from the first and 42
  // from the second.
  e.Add([&](int v) { seen.push_back(v * 10 + 1); });
  e.Add([&](int v) { seen.push_back(v * 10 + 2); });
  e.Raise(4);
  EXPECT_EQ(seen, (std::vector<int>{41, 42}));
}

TEST(Event, RemovedHandlerIsNotCalledAndUnknownTokenIsIgnored) {
  Event<> e;
  int a = 0, b = 0;
  auto ta = e.Add([&] { ++a; });
  e.Add([&] { ++b; });
  e.Remove(ta);
  e.Remove(9999);
  e.Raise();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(Event, RemovingDuringARaiseIsSafe) {
  Event<> e;
  std::vector<std::string> seen;
  // The first handler captures both tokens by reference because neither exists until its Add
  // returns. Both are set by the time Raise runs the handler.
  Event<>::Token second = 0, self = 0;
  self = e.Add([&] {
    seen.push_back("first");
    e.Remove(self);    // itself
    e.Remove(second);  // a later one: not called in this raise
  });
  second = e.Add([&] { seen.push_back("second"); });
  e.Add([&] {
    seen.push_back("third");
    e.Add([&] { seen.push_back("added"); });  // heard from the next raise
  });
  e.Raise();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"}));
  seen.clear();
  // The third handler adds one more handler in this raise too, and that one has to wait again, so
  // "added" is seen once and not twice.
  e.Raise();
  EXPECT_EQ(seen, (std::vector<std::string>{"third", "added"}));
}

TEST(Event, SubscriptionRemovesItsHandlerWhenItGoes) {
  // The event is declared outside the block so that it outlives the subscription, whose end takes
  // the handler off it.
  Event<bool> e;
  std::vector<bool> seen;
  {
    Subscription<bool> s(e, [&](bool v) { seen.push_back(v); });
    e.Raise(true);
    e.Raise(false);
  }
  e.Raise(true);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_EQ(e.Count(), 0u);
}

}  // namespace
}  // namespace glyph

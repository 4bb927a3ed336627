// Routines: first step at once, game vs real time under time scale 0, nesting, stopping, delayed calls.
#include <gtest/gtest.h>

#include <vector>

#include "engine/routine_runner.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Coroutines on a component write each point they reach into a log, and the tests compare that log
// after moving a headless world on by frames or seconds. Starting a coroutine runs its body up to
// the first wait before the call returns; the later parts run only as the world advances. The same
// component also serves for stopping, disabling and destroying owners, where the log must stop
// growing.
class Waiter : public Component {
 public:
  std::vector<std::string> log;
  // Both stay at -1 until their wait has ended, so a wait that never finished cannot pass for one
  // that ended on time.
  double gameAt = -1, realAt = -1;

  Routine GameWait(double s) {
    log.push_back("begin");
    co_await WaitForSeconds(s);
    gameAt = Time::time();
    log.push_back("game");
  }
  Routine RealWait(double s) {
    co_await WaitForSecondsRealtime(s);
    realAt = Time::unscaledTime();
    log.push_back("real");
  }
  Routine Frames() {
    log.push_back("f0");
    co_await NextFrame();
    log.push_back("f1:" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame();
    log.push_back("eof");
  }
  Routine Inner() {
    log.push_back("inner-start");
    co_await WaitForSeconds(0.1);
    log.push_back("inner-end");
  }
  Routine Outer() {
    log.push_back("outer-start");
    // The inner routine's first step runs within this same step, and the outer one goes on only
    // once the inner has ended.
    co_await Inner();
    log.push_back("outer-end");
  }
  Routine Forever() {
    for (;;) {
      log.push_back("tick");
      co_await NextFrame();
    }
  }
  Routine DestroyOwnerThenContinue() {
    log.push_back("before");
    // The owner goes away in the middle of its own routine's step. The step still runs on to its
    // next wait, and is not resumed from there.
    world().DestroyImmediate(gameObject());
    log.push_back("after");  // this frame is still alive: it was not freed under us
    co_await NextFrame();
    log.push_back("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  test::HeadlessWorld world;
  // This initialiser uses the world, so the world must be declared before it. The pointer is no
  // longer usable once a test destroys the object.
  Waiter* w = world->CreateObject("w")->AddComponent<Waiter>();
};

TEST_F(RoutineTest, FirstStepRunsAtOnce) {
  w->StartCoroutine(w->GameWait(1));
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, GameTimeStopsUnderTimeScaleZeroRealTimeRuns) {
  Time::SetTimeScale(0);
  w->StartCoroutine(w->GameWait(0.5));
  w->StartCoroutine(w->RealWait(0.5));
  world->RunFor(2.0);
  EXPECT_EQ(w->log, (std::vector<std::string>{"begin", "real"}));
  EXPECT_NEAR(w->realAt, 0.5, 1.0 / 60 + 1e-6);
  Time::SetTimeScale(1);
  world->RunFor(0.6);
  EXPECT_EQ(w->log.back(), "game");
  // Game time stood still for the two paused seconds, so the wait ends near 0.5 and not near 2.5.
  // The tolerance allows for a wait ending on a frame, not between two.
  EXPECT_NEAR(w->gameAt, 0.5, 1.0 / 60 + 1e-6);
}

TEST_F(RoutineTest, TimeScaleSlowsGameTime) {
  Time::SetTimeScale(0.5f);
  w->StartCoroutine(w->GameWait(0.5));
  // At half speed, 0.9 real seconds give 0.45 of game time, short of 0.5; the next 0.2 bring it to
  // 0.55.
  world->RunFor(0.9);
  EXPECT_EQ(w->log.size(), 1u);
  world->RunFor(0.2);
  EXPECT_EQ(w->log.back(), "game");
}

// Game time falls behind real time under a pause or slow motion; a real-time wait started after
// (or during) either still lasts its real seconds.
TEST_F(RoutineTest, ARealTimeWaitStartedAfterAPauseOrSlowMotionLastsItsRealTime) {
  const struct {
    float scaleBefore;  // for the two seconds before the wait
    float scaleDuring;
  } cases[] = {{0, 1}, {0.4f, 1}, {0.4f, 0.4f}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scaleBefore << " then " << c.scaleDuring);
    test::HeadlessWorld fresh;
    Waiter* waiter = fresh->CreateObject("w")->AddComponent<Waiter>();
    Time::SetTimeScale(c.scaleBefore);
    fresh->RunFor(2.0);
    Time::SetTimeScale(c.scaleDuring);
    // After two seconds at scale 0.4, game time is about 0.8 while real time is about 2.0. A due
    // time worked out from game time would be 1.8, already past, and the wait would end far too
    // early.
    const double startedAt = Time::unscaledTime();
    waiter->StartCoroutine(waiter->RealWait(1.0));
    fresh->RunFor(0.9);
    EXPECT_TRUE(waiter->log.empty());
    fresh->RunFor(0.2);
    ASSERT_EQ(waiter->log, (std::vector<std::string>{"real"}));
    EXPECT_NEAR(waiter->realAt - startedAt, 1.0, 1.0 / 60 + 1e-6);
    Time::SetTimeScale(1);
  }
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
  w->StartCoroutine(w->Frames());
  EXPECT_EQ(w->log, (std::vector<std::string>{"f0"}));
  world->Step();
  // One step is enough for both waits: the end-of-frame wait begins during the frame and is met at
  // the end of that same frame.
  EXPECT_EQ(w->log, (std::vector<std::string>{"f0", "f1:1", "eof"}));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  w->StartCoroutine(w->Outer());
  EXPECT_EQ(w->log, (std::vector<std::string>{"outer-start", "inner-start"}));
  world->RunFor(0.2);
  EXPECT_EQ(w->log, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, StopOneStopAllAndStopOnDisable) {
  auto a = w->StartCoroutine(w->Forever());
  w->StartCoroutine(w->GameWait(0.05));
  w->StopCoroutine(a);
  world->RunFrames(5);
  // The single tick comes from the start itself, before the stop. Stopping by handle leaves the
  // component's other routine running to its end.
  EXPECT_EQ(std::count(w->log.begin(), w->log.end(), "tick"), 1);
  EXPECT_EQ(w->log.back(), "game");

  w->log.clear();
  w->StartCoroutine(w->Forever());
  w->StartCoroutine(w->Forever());
  w->StopAllCoroutines();
  world->RunFrames(3);
  EXPECT_EQ(w->log.size(), 2u);

  w->log.clear();
  w->StartCoroutine(w->Forever());
  w->SetEnabled(false);
  w->SetEnabled(true);
  world->RunFrames(3);
  EXPECT_EQ(w->log.size(), 1u);  // the disable stopped it; re-enabling does not restart it
  EXPECT_EQ(world->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, StartOnDisabledComponentDoesNothing) {
  w->SetEnabled(false);
  // The handle tests false and the log stays empty: calling the method only creates the routine,
  // and its first step would need a successful start.
  EXPECT_FALSE(w->StartCoroutine(w->Forever()));
  EXPECT_TRUE(w->log.empty());
}

TEST_F(RoutineTest, RoutineThatDestroysItsOwnerFinishesItsStepSafely) {
  w->StartCoroutine(w->DestroyOwnerThenContinue());
  EXPECT_EQ(w->log, (std::vector<std::string>{"before", "after"}));
  world->RunFrames(3);  // under the address sanitizer this would catch a freed frame
  EXPECT_EQ(world->routines().runningCount(), 0u);
}

TEST_F(RoutineTest, RoutineStartedOnAnotherComponentsBehalfStopsWithThatComponent) {
  Waiter* other = world->CreateObject("o")->AddComponent<Waiter>();
  other->StartCoroutine(w->Forever());  // runs w's steps, owned by `other`
  world->DestroyImmediate(other->gameObject());
  world->RunFrames(3);
  // The component whose method this is still lives, yet its log stays at one tick. A routine's
  // life follows the component that started it.
  EXPECT_EQ(w->log.size(), 1u);
}

TEST_F(RoutineTest, InvokeRunsInGameTimeAndIsCancelledOnDestroy) {
  int calls = 0;
  w->Invoke([&] { ++calls; }, 0.5f);
  world->RunFor(0.45);
  EXPECT_EQ(calls, 0);
  world->RunFor(0.1);
  EXPECT_EQ(calls, 1);
  int repeats = 0;
  w->InvokeRepeating([&] { ++repeats; }, 0.1f, 0.1f);
  world->RunFor(0.35);
  // The first call comes after 0.1 s and the others 0.1 s apart, so 0.35 s holds those at 0.1, 0.2
  // and 0.3.
  EXPECT_EQ(repeats, 3);
  w->Invoke([&] { ++calls; }, 0.1f);
  world->DestroyImmediate(w->gameObject());
  world->RunFor(0.5);
  // The second delayed call was still 0.1 s away when its owner was destroyed, so the count stays
  // at 1.
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, WaitUntilPolledEachFrame) {
  struct Flag : Component {
    bool ready = false, passed = false;
    Routine Wait() {
      co_await WaitUntil([this] { return ready; });
      passed = true;
    }
  };
  auto* f = world->CreateObject("f")->AddComponent<Flag>();
  f->StartCoroutine(f->Wait());
  world->RunFrames(3);
  EXPECT_FALSE(f->passed);
  // Setting the flag resumes nothing by itself; the condition is read again during the next step.
  f->ready = true;
  world->Step();
  EXPECT_TRUE(f->passed);
}

}  // namespace
}  // namespace glyph

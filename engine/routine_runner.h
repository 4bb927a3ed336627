// routine_runner.h: keeps the running routines and delayed calls of a world and resumes them.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/routine.h"

namespace glyph {

class Component;
class World;

struct RoutineRecord {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::vector<Routine::Handle> stack;  // innermost routine last
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;
  std::function<bool()> predicate;
  int64_t readyFrame = 0;  // a NextFrame wait resumes on a later frame than it was set
  bool running = false;
  bool stopped = false;
};

class RoutineRunner {
 public:
  explicit RoutineRunner(World& world) : world_(world) {}
  ~RoutineRunner();

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(Component* owner);
  size_t runningCount() const;

  // Called by the frame loop at its phases.
  void ResumeFrameWaits();  // after Update: NextFrame, GameSeconds, RealSeconds, Until
  void ResumeFixed();       // after each fixed step
  void ResumeEndOfFrame();  // at the end of the frame

  // Delayed calls in game time.
  void Invoke(Component* owner, std::function<void()> call, double delay, double repeat);
  void CancelInvoke(Component* owner);
  bool IsInvoking(const Component* owner) const;
  void RunDueInvokes();

  // Internal: awaiters set their record's wait through these.
  static void SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate);
  static void PushChild(Routine::Handle parent, Routine::Handle child);

 private:
  void Resume(RoutineRecord& record);
  void Finish(RoutineRecord& record);
  void Compact();
  template <class Pred>
  void ResumeWhere(Pred ready);

  struct InvokeRecord {
    Component* owner;
    std::function<void()> call;
    double due;
    double repeat;  // 0 = once
    bool cancelled = false;
  };

  World& world_;
  std::vector<std::unique_ptr<RoutineRecord>> records_;
  std::vector<InvokeRecord> invokes_;
  uint64_t nextId_ = 1;
};

}  // namespace glyph

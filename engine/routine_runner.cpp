// routine_runner.cpp: resuming routines at their phases, nested routines, safe stopping.
#include "engine/routine_runner.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/world.h"

namespace glyph {

void Routine::await_suspend(Handle parent) { RoutineRunner::PushChild(parent, Release()); }

void RoutineWait::await_suspend(Routine::Handle h) {
  RoutineRunner::SetWait(h, kind, seconds, std::move(predicate));
}

RoutineRunner::~RoutineRunner() {
  for (auto& r : records_) {
    for (auto h : r->stack) h.destroy();
    r->stack.clear();
  }
}

void RoutineRunner::SetWait(Routine::Handle h, WaitKind kind, double seconds, std::function<bool()> predicate) {
  RoutineRecord* r = h.promise().record;
  if (!r) return;
  World& w = World::Current();
  r->kind = kind;
  r->predicate = std::move(predicate);
  r->readyFrame = w.clock().frameCount + 1;
  if (kind == WaitKind::GameSeconds) r->until = w.clock().time + seconds;
  if (kind == WaitKind::RealSeconds) r->until = w.clock().unscaledTime + seconds;
}

void RoutineRunner::PushChild(Routine::Handle parent, Routine::Handle child) {
  RoutineRecord* r = parent.promise().record;
  if (!child) {
    // Nothing to run: continue the parent on the next resume.
    if (r) r->kind = WaitKind::NextFrame;
    return;
  }
  child.promise().record = r;
  if (r) r->stack.push_back(child);
  // The child's first step runs at once, as the parent's continuation.
  if (r) {
    r->kind = WaitKind::Until;
    r->predicate = [] { return true; };
  }
  child.resume();
  // When the child suspended on a wait of its own, that wait now holds. If it finished at once,
  // the runner's Resume loop pops it and continues the parent.
}

RoutineHandle RoutineRunner::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto record = std::make_unique<RoutineRecord>();
  record->id = nextId_++;
  record->owner = owner;
  record->stack.push_back(h);
  h.promise().record = record.get();
  RoutineRecord* raw = record.get();
  records_.push_back(std::move(record));
  Resume(*raw);  // the first step runs at once
  return {raw->id};
}

void RoutineRunner::Resume(RoutineRecord& r) {
  if (r.stopped || r.stack.empty()) return;
  r.running = true;
  while (!r.stopped && !r.stack.empty()) {
    Routine::Handle top = r.stack.back();
    size_t depth = r.stack.size();
    // Default wait if the step ends without naming one (it finished).
    r.kind = WaitKind::NextFrame;
    r.readyFrame = world_.clock().frameCount + 1;
    top.resume();
    if (r.stopped) break;
    if (r.stack.size() > depth) {
      // A nested routine was pushed and already ran its first step.
      Routine::Handle child = r.stack.back();
      if (!child.done()) break;
      r.stack.pop_back();
      child.destroy();
      continue;  // the parent continues at once
    }
    if (top.done()) {
      r.stack.pop_back();
      top.destroy();
      continue;  // a finished child hands control back to its parent at once
    }
    break;  // suspended on a wait
  }
  r.running = false;
  if (r.stopped || r.stack.empty()) Finish(r);
}

void RoutineRunner::Finish(RoutineRecord& r) {
  r.stopped = true;
  if (r.running) return;  // the frame still runs: destroyed once it suspends
  for (auto it = r.stack.rbegin(); it != r.stack.rend(); ++it) it->destroy();
  r.stack.clear();
}

void RoutineRunner::Stop(RoutineHandle handle) {
  for (auto& r : records_) {
    if (r->id == handle.id && !r->stopped) Finish(*r);
  }
}

void RoutineRunner::StopAll(Component* owner) {
  for (auto& r : records_) {
    if (r->owner == owner && !r->stopped) Finish(*r);
  }
}

size_t RoutineRunner::runningCount() const {
  return static_cast<size_t>(std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->stopped; }));
}

template <class Pred>
void RoutineRunner::ResumeWhere(Pred ready) {
  // Routines started during this pass run their first step at once and wait for the next pass.
  size_t count = records_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineRecord* r = records_[i].get();
    if (!r->stopped && !r->running && ready(*r)) Resume(*r);
  }
  Compact();
}

void RoutineRunner::ResumeFrameWaits() {
  const auto& c = world_.clock();
  ResumeWhere([&](RoutineRecord& r) {
    switch (r.kind) {
      case WaitKind::NextFrame: return c.frameCount >= r.readyFrame;
      case WaitKind::GameSeconds: return c.time >= r.until - 1e-9;
      case WaitKind::RealSeconds: return c.unscaledTime >= r.until - 1e-9;
      case WaitKind::Until: return !r.predicate || r.predicate();
      default: return false;
    }
  });
}

void RoutineRunner::ResumeFixed() {
  ResumeWhere([](RoutineRecord& r) { return r.kind == WaitKind::FixedUpdate; });
}

void RoutineRunner::ResumeEndOfFrame() {
  ResumeWhere([](RoutineRecord& r) { return r.kind == WaitKind::EndOfFrame; });
}

void RoutineRunner::Compact() {
  records_.erase(std::remove_if(records_.begin(), records_.end(),
                                [](auto& r) { return r->stopped && !r->running && r->stack.empty(); }),
                 records_.end());
}

void RoutineRunner::Invoke(Component* owner, std::function<void()> call, double delay, double repeat) {
  invokes_.push_back({owner, std::move(call), world_.clock().time + std::max(0.0, delay), std::max(0.0, repeat)});
}

void RoutineRunner::CancelInvoke(Component* owner) {
  for (auto& inv : invokes_) {
    if (inv.owner == owner) inv.cancelled = true;
  }
}

bool RoutineRunner::IsInvoking(const Component* owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](auto& i) { return i.owner == owner && !i.cancelled; });
}

void RoutineRunner::RunDueInvokes() {
  double now = world_.clock().time;
  size_t count = invokes_.size();
  for (size_t i = 0; i < count; ++i) {
    if (invokes_[i].cancelled || invokes_[i].due > now + 1e-9) continue;
    auto call = invokes_[i].call;  // the call may add invokes (reallocating the list)
    if (invokes_[i].repeat > 0) invokes_[i].due += invokes_[i].repeat;
    else invokes_[i].cancelled = true;
    call();
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& i) { return i.cancelled; }), invokes_.end());
}

}  // namespace glyph

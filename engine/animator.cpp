// animator.cpp: parameters, state time, transitions and end events.
#include "engine/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/world.h"

namespace glyph {

// Plays a named state from a controller, moves between states when parameters satisfy a
// transition, and raises events on entry and at the end of a non-looping state. Update drives it:
// Wake settles the time owed, Advance runs the state and takes at most one transition, then
// CanRest decides whether the animator may stop updating. While it rests, time_ stays frozen and
// stateTime adds the missing seconds from the clock, so code that changes parameters, states or
// transitions has to call Wake first.
const Animator::Param* Animator::Lookup(const std::string& name) const {
  for (const auto& [n, p] : params_)
    if (n == name) return &p;
  return nullptr;
}
Animator::Param* Animator::Lookup(const std::string& name) {
  return const_cast<Param*>(static_cast<const Animator&>(*this).Lookup(name));
}
Animator::Param& Animator::Named(const std::string& name) {
  if (Param* p = Lookup(name)) return *p;
  return params_.emplace_back(name, Param{}).second;
}

void Animator::SetBool(const std::string& n, bool v) {
  Wake();
  // The whole parameter is replaced, kind included, so setting the same name later as a float
  // makes GetBool return false.
  Named(n) = {Param::Kind::Bool, v ? 1.0f : 0.0f};
}
bool Animator::GetBool(const std::string& n) const {
  const Param* p = Lookup(n);
  return p && p->kind == Param::Kind::Bool && p->value != 0;
}
void Animator::SetFloat(const std::string& n, float v) {
  Wake();
  Named(n) = {Param::Kind::Float, v};
}
float Animator::GetFloat(const std::string& n) const {
  const Param* p = Lookup(n);
  return p && p->kind == Param::Kind::Float ? p->value : 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
  Wake();
  Named(n) = {Param::Kind::Int, static_cast<float>(v)};
}
int Animator::GetInteger(const std::string& n) const {
  const Param* p = Lookup(n);
  return p && p->kind == Param::Kind::Int ? static_cast<int>(p->value) : 0;
}
void Animator::SetTrigger(const std::string& n) {
  Wake();
  Named(n) = {Param::Kind::Trigger, 1};
}
void Animator::ResetTrigger(const std::string& n) {
  Wake();
  Param* p = Lookup(n);
  if (p && p->kind == Param::Kind::Trigger) p->value = 0;
}
bool Animator::IsTriggerSet(const std::string& n) const {
  const Param* p = Lookup(n);
  return p && p->kind == Param::Kind::Trigger && p->value != 0;
}

const Animator::Controller& Animator::controller() const {
  static const Controller* const kNone = new Controller();  // never destroyed: read while a program ends
  return controller_ ? *controller_ : *kNone;
}

// Copy on write: the first edit clones the shared controller, so other holders of it don't see the
// change. own_ is a plain pointer to the object controller_ keeps alive, so the two must change
// together.
Animator::Controller& Animator::OwnController() {
  if (!own_) {
    auto mine = controller_ ? std::make_shared<Controller>(*controller_) : std::make_shared<Controller>();
    if (mine->states.empty()) mine->states.reserve(4);  // controllers hold a few states: grown once
    if (mine->transitions.empty()) mine->transitions.reserve(2);
    own_ = mine.get();
    controller_ = std::move(mine);
  }
  return *own_;
}

void Animator::AddState(State state) {
  Wake();
  Controller& mine = OwnController();
  bool first = mine.states.empty();
  mine.states.push_back(std::move(state));
  // On an inactive animator the first state isn't entered here; Start does that if nothing is
  // current by then.
  if (first && current_.empty() && isActiveAndEnabled()) Enter(mine.states.front().name, 0);
}

void Animator::AddTransition(Transition t) {
  Wake();
  OwnController().transitions.push_back(std::move(t));
}

void Animator::SetController(std::shared_ptr<const Controller> controller) {
  Wake();
  // Without this, the next AddState would still edit the old private copy instead of cloning the
  // new controller.
  own_ = nullptr;
  controller_ = std::move(controller);
  const auto& states = this->controller().states;
  if (!states.empty() && current_.empty() && isActiveAndEnabled()) Enter(states.front().name, 0);
}

bool Animator::HasState(const std::string& name) const { return Find(name) != nullptr; }

const Animator::State* Animator::Find(const std::string& name) const {
  for (const auto& s : controller().states)
    if (s.name == name) return &s;
  return nullptr;
}

void Animator::Play(const std::string& state, float normalizedTime) {
  if (!Find(state)) return;
  Enter(state, normalizedTime);
}

// Restarts even when the state is already current, and clearing ended_ lets its end event fire
// again. A start of 0.5 in a 2-second state sets time_ to 1; an unknown name still becomes
// current, at time 0.
void Animator::Enter(const std::string& state, float normalizedTime) {
  Wake();
  const State* s = Find(state);
  current_ = state;
  time_ = s ? normalizedTime * s->length : 0;
  ended_ = false;
  onStateEnter.Raise(state);
}

float Animator::stateTime() const { return time_ + RestedSeconds(); }

float Animator::normalizedTime() const {
  const State* s = Find(current_);
  if (!s || s->length <= 0) return 1;
  // Not wrapped for loops: 5 seconds into a 2-second loop gives 2.5, while the state's own
  // callback gets 0.5.
  return stateTime() / s->length;
}

double Animator::Clock() const { return useUnscaledTime ? Time::unscaledTime() : Time::time(); }

float Animator::RestedSeconds() const {
  if (!resting()) return 0;
  // The frames after the one it rested in; the current frame's own step is Update's.
  const auto& clock = world().clock();
  // Rested at 10.0, with the clock now at 10.5 and a delta of 0.1, 0.4 seconds are owed before
  // speed; Advance adds the last 0.1.
  const double now = Clock() - (useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
  float owed = static_cast<float>(std::max(0.0, now - restedSince_)) * speed;
  const State* s = Find(current_);
  if (s && !s->loop && s->length > 0) owed = std::min(owed, std::max(0.0f, s->length - time_));
  return owed;
}

void Animator::Wake() {
  if (!resting()) return;
  // Must come before resting is cleared, because RestedSeconds returns 0 once the animator is
  // awake.
  time_ += RestedSeconds();
  SetResting(false);
}

// True only when another step would do nothing but add time. The transition filters mirror those
// in Advance and must stay in step with them, or a resting animator would miss a transition.
bool Animator::CanRest() const {
  const State* s = Find(current_);
  if (!s || s->onUpdate || s->onUpdateOn) return false;
  if (!s->loop && !ended_ && s->length > 0) return false;  // still on its way to its end
  for (const auto& t : controller().transitions) {
    if (!t.from.empty() && t.from != current_) continue;
    if (t.from.empty() && t.to == current_) continue;
    if (t.hasExitTime) return false;  // leaves when its time comes
    bool ok = true;
    for (const auto& c : t.conditions) ok = ok && Holds(c);
    if (ok) return false;  // leaves at the next step
  }
  return true;
}

bool Animator::Holds(const Condition& c) const {
  const Param* p = Lookup(c.parameter);
  // A parameter that was never set reads as 0, so IfNot holds for it, and so does Less with a
  // threshold of 1.
  float v = p ? p->value : 0.0f;
  switch (c.mode) {
    case Condition::Mode::If: return v != 0;
    case Condition::Mode::IfNot: return v == 0;
    case Condition::Mode::Greater: return v > c.threshold;
    case Condition::Mode::Less: return v < c.threshold;
    case Condition::Mode::Equals: return v == c.threshold;
    case Condition::Mode::NotEqual: return v != c.threshold;
  }
  return false;
}

void Animator::Start() {
  const auto& states = controller().states;
  if (current_.empty() && !states.empty()) Enter(states.front().name, 0);
  // A looping state with nothing to do rests from here, as it would after this frame's Update
  // (the frame's own step is owed as the frames after it): a level's waiting obstacles never join
  // the Update list at all.
  const State* s = Find(current_);
  // Non-looping states are left to Update even at zero length, since their end event is raised in
  // Advance.
  if (s && s->loop && CanRest()) {
    const auto& clock = world().clock();
    // With the clock at 5.00 and a delta of 0.02 this stores 4.98, so nothing is owed this frame
    // and 0.02 is owed in the next.
    restedSince_ = Clock() - (useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
    SetResting(true);
  }
}

void Animator::OnDisable() { Wake(); }  // a disabled controller's time stands still

void Animator::Update() {
  Wake();
  Advance((useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed);
  if (CanRest()) {
    // Advance has already counted this frame's step, so rest starts at the current clock, not one
    // delta earlier as in Start.
    restedSince_ = Clock();
    SetResting(true);
  }
}

void Animator::Advance(float seconds) {
  Wake();
  // Held through the calls below: a state's call may add states, which replaces the controller.
  const std::shared_ptr<const Controller> held = controller_;
  const State* s = Find(current_);
  if (s) {
    time_ += seconds;
    float len = s->length;
    if (!s->loop && len > 0 && time_ >= len) time_ = len;
    const float t = len > 0 ? (s->loop ? std::fmod(time_, len) / len : time_ / len) : 1.0f;
    if (s->onUpdate) s->onUpdate(t);
    else if (s->onUpdateOn) s->onUpdateOn(*this, t);
    // onUpdate may have played another state.
    if (current_ == s->name && !s->loop && !ended_ && time_ >= len) {
      // Set before the event, so a listener that plays a state keeps the cleared flag Enter gives
      // it.
      ended_ = true;
      std::string name = s->name;
      onAnimationEnd.Raise(name);
    }
  }
  // One transition per step, the first whose conditions hold.
  for (const auto& t : controller().transitions) {
    if (!t.from.empty() && t.from != current_) continue;
    if (t.from.empty() && t.to == current_) continue;  // "any state" does not re-enter the current one
    if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
    bool ok = true;
    // A transition without conditions passes at once, held back only by its exit time.
    for (const auto& c : t.conditions) ok = ok && Holds(c);
    if (!ok) continue;
    // Triggers are used up only by the transition taken, and before Enter, so one set again by an
    // onStateEnter listener survives.
    for (const auto& c : t.conditions) {
      Param* p = Lookup(c.parameter);
      if (p && p->kind == Param::Kind::Trigger) p->value = 0;
    }
    Enter(t.to, 0);
    break;
  }
}

}  // namespace glyph

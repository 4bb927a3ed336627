// component.cpp: the component's view of its object, routines and delayed calls.
#include "engine/component.h"

#include <mutex>
#include <typeinfo>
#include <unordered_map>

#include "engine/game_object.h"
#include "engine/routine_runner.h"
#include "engine/world.h"

namespace glyph {

Component::ClassFacts& Component::Facts() const {
  // One table for every thread, never destroyed (a component may be made or updated while the
  // program ends); each thread keeps the class it asked about last.
  static std::mutex mutex;
  static auto* facts = new std::unordered_map<const std::type_info*, ClassFacts>();
  thread_local const std::type_info* lastType = nullptr;
  thread_local ClassFacts* last = nullptr;
  const std::type_info* type = &typeid(*this);
  if (type != lastType) {  // an object's components are mostly of a few classes, made in turn
    std::lock_guard lock(mutex);
    last = &(*facts)[type];  // the map's elements stay where they are
    lastType = type;
  }
  return *last;
}

void Component::NoteIdle(uint8_t call) {
  idle_ |= call;
  Facts().idle.fetch_or(call, std::memory_order_relaxed);
}

Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }
const std::string& Component::name() const { return owner_->name; }
const std::string& Component::tag() const { return owner_->tag; }
bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  enabled_ = enabled;
  if (!owner_->activeInHierarchy_ || owner_->building_) return;
  if (enabled) world().EnableComponent(*this);
  else world().DisableComponent(*this);
}

void Component::SetResting(bool resting) {
  if (resting_ == resting) return;
  resting_ = resting;
  if (owner_) world().RefreshUpdating(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy_; }

RoutineHandle Component::StartCoroutine(Routine routine) {
  // A routine starts only on a live component: disabling stops routines, so it could never run.
  if (!isActiveAndEnabled()) return {};
  return world().routines().Start(this, std::move(routine));
}
void Component::StopCoroutine(RoutineHandle handle) { world().routines().Stop(handle); }
void Component::StopAllCoroutines() { world().routines().StopAll(this); }

void Component::Invoke(std::function<void()> call, float delay) { world().routines().Invoke(this, std::move(call), delay, 0); }
void Component::InvokeRepeating(std::function<void()> call, float delay, float repeat) {
  world().routines().Invoke(this, std::move(call), delay, repeat);
}
void Component::CancelInvoke() { world().routines().CancelInvoke(this); }
bool Component::IsInvoking() const { return world().routines().IsInvoking(this); }

}  // namespace glyph

// world.cpp: object lifecycle and the frame loop (the order is written in world.h).
#include "engine/world.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/audio.h"
#include "engine/backend.h"
#include "engine/frame_hooks.h"
#include "engine/frame_tape.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/routine_runner.h"
#include "engine/scene_manager.h"
#include "engine/ui.h"

namespace glyph {
namespace {
World* g_current = nullptr;
constexpr int kFixedList = 0, kUpdateList = 1, kLateList = 2;
enum Kind : uint8_t { kNone = 0, kRenderer = 1, kCamera = 2, kCanvas = 3 };

// An object's children as they were when a walk over them began (the calls made on the way may
// change the list); a few are copied on the stack.
class ChildrenCopy {
 public:
  explicit ChildrenCopy(const Transform::ChildList& children) : size_(children.size()) {
    if (size_ <= kInline) {
      std::copy(children.begin(), children.end(), inline_);
    } else {
      heap_.assign(children.begin(), children.end());
    }
  }
  Transform* const* begin() const { return size_ <= kInline ? inline_ : heap_.data(); }
  Transform* const* end() const { return begin() + size_; }

 private:
  static constexpr size_t kInline = 8;
  size_t size_;
  Transform* inline_[kInline];
  std::vector<Transform*> heap_;
};

// Walks over many objects (a long level's clear, the sweep after it) meet each far from the
// caches, and each would wait for memory in turn. They ask for an object's memory a few places
// ahead of its turn and for what it points to nearer its turn, so the waits overlap. A walk over
// fewer than kFetchFrom finds them in the caches still and asks for nothing: there asking costs
// more than it saves (a shipped level holds about a hundred entries).
constexpr size_t kFetchFrom = 1024;
constexpr size_t kFetchStep = 2;  // places between one step deeper and the next
constexpr int kFetchDepth = 6;    // a root, its parts and children, theirs, and theirs
constexpr size_t kStartStep = 8;  // places between asking for a starting component and its object

// Asks for the memory of [at, at + Bytes) that will be read soon; a hint, so nothing is read and
// nothing can fault. Written out line by line, not as a loop: a compiler may drop a loop that
// does nothing but ask.
template <size_t Bytes>
void Fetch(const void* at) {
  const char* p = static_cast<const char*>(at);
  [p]<size_t... Line>(std::index_sequence<Line...>) {
    (__builtin_prefetch(p + Line * 64), ...);
  }(std::make_index_sequence<(Bytes + 63) / 64 + 1>{});
}
}  // namespace

World::World(std::unique_ptr<Backend> backend)
    : backend_(backend ? std::move(backend) : MakeHeadlessBackend()),
      physics_(std::make_unique<Physics>(*this)),
      routines_(std::make_unique<RoutineRunner>(*this)),
      scenes_(std::make_unique<SceneManager>(*this)),
      timer_(std::make_unique<FrameTimer>()) {
  previous_ = g_current;
  g_current = this;
}

World::~World() {
  // Tear down like a scene unload, kept objects too, so every OnDestroy runs.
  for (auto& o : objects_) o->kept_ = false;
  UnloadSceneObjects();
  Sweep();
  scenes_.reset();
  routines_.reset();
  objects_.clear();
  AudioMixer::Instance().StopAll();
  if (g_current == this) g_current = previous_;
}

World& World::Current() {
  assert(g_current && "no world exists");
  return *g_current;
}
bool World::HasCurrent() { return g_current != nullptr; }

void World::Register(std::shared_ptr<GameObject> object) {
  object->id_ = nextId_++;
  objects_.push_back(std::move(object));
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  auto object = std::allocate_shared<GameObject>(block_pool::Allocator<GameObject>(), this, std::move(name));
  GameObject* raw = object.get();
  Register(std::move(object));
  if (parent) {
    raw->transform_.parent_ = parent;
    parent->children_.push_back(&raw->transform_);
    raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    raw->building_ = parent->gameObject()->building_;
  }
  return raw;
}

GameObject* World::Instantiate(const Template& tmpl, Transform* parent, std::string name, Vec3 position,
                               bool worldPosition) {
  GameObject* root = CreateObject(name.empty() ? "Object" : std::move(name), parent);
  bool outer = root->building_;
  root->building_ = true;
  if (tmpl) tmpl(*root);
  if (worldPosition) root->transform_.SetPosition(position);
  else if (!(position == Vec3{})) root->transform_.localPosition = position;
  if (!outer) {
    // Clear the building marks through the tree, then wake everything parent-first.
    std::vector<GameObject*, block_pool::Allocator<GameObject*>> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->building_ = false;
      for (Transform* c : o->transform_.children_) stack.push_back(c->gameObject());
    }
    if (root->activeInHierarchy_) Activate(*root);
  }
  return root;
}

void World::EnableComponent(Component& c) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.live_) {
    c.live_ = true;
    Slot(c);
    c.OnEnable();
    // A class known to have nothing to do at its start nor in a frame (sprites, colliders, tags)
    // is started at once: there is nothing to call, and it joins no frame list either way.
    if (!c.started_ && (c.idle_ & Component::kIdleAll) == Component::kIdleAll) c.started_ = true;
    if (!c.started_) pendingStart_.push_back(&c);
    RefreshUpdating(c);
  }
}

void World::DisableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  Unslot(c);
  RefreshUpdating(c);
  routines_->StopAll(&c);
  c.OnDisable();
}

bool World::Wants(const Component& c, int list) const {
  static constexpr uint8_t kIdleBits[3] = {Component::kIdleFixedUpdate, Component::kIdleUpdate, Component::kIdleLateUpdate};
  return c.live_ && c.started_ && !c.destroyed_ && !(c.idle_ & kIdleBits[list]) && !(list == kUpdateList && c.resting_);
}

void World::RefreshUpdating(Component& c) {
  for (int list = 0; list < 3; ++list) {
    const uint8_t bit = static_cast<uint8_t>(1u << list);
    if (Wants(c, list)) {
      if (c.listed_ & bit) continue;
      // Mostly what was made last: placed at the end without a search.
      updating_[list].insert(updating_[list].end(), &c);
      c.listed_ |= bit;
    } else if (c.listed_ & bit) {
      Unlist(c, list);
    }
  }
}

void World::Unlist(Component& c, int list) {
  // The component a pass is calling stays until its call returns; the pass takes it off then.
  if (visiting_ == &c && visitingList_ == list) return;
  updating_[list].erase(&c);
  c.listed_ &= static_cast<uint8_t>(~(1u << list));
}

void World::Classify(Component& c) {
  // Once per class: its kind, and the per-frame calls it is known to leave to the base.
  Component::ClassFacts& facts = c.Facts();
  uint8_t kind = facts.kind.load(std::memory_order_relaxed);
  if (kind == 0xff) {
    if (dynamic_cast<Renderer*>(&c)) kind = kRenderer;
    else if (dynamic_cast<Camera*>(&c)) kind = kCamera;
    else if (dynamic_cast<Canvas*>(&c)) kind = kCanvas;
    else kind = kNone;
    facts.kind.store(kind, std::memory_order_relaxed);
  }
  c.kind_ = kind;
  c.idle_ |= facts.idle.load(std::memory_order_relaxed);
}

void World::Slot(Component& c) {
  if (c.slot_ >= 0) return;
  switch (c.kind_) {
    case kRenderer: renderers_.Join(static_cast<Renderer*>(&c), &Component::slot_); break;
    case kCamera: cameras_.Join(static_cast<Camera*>(&c), &Component::slot_); break;
    case kCanvas: canvases_.Join(static_cast<Canvas*>(&c), &Component::slot_); break;
    default: break;
  }
}

void World::Unslot(Component& c) {
  switch (c.kind_) {
    case kRenderer: renderers_.Leave(static_cast<Renderer*>(&c), &Component::slot_); break;
    case kCamera: cameras_.Leave(static_cast<Camera*>(&c), &Component::slot_); break;
    case kCanvas: canvases_.Leave(static_cast<Canvas*>(&c), &Component::slot_); break;
    default: break;
  }
}

void World::Activate(GameObject& o) {
  // Parent first: the object's components, then each child that is itself active.
  size_t count = o.components_.size();
  for (size_t i = 0; i < count && i < o.components_.size(); ++i) {
    if (!o.activeInHierarchy_ || o.destroyed_) return;
    EnableComponent(*o.components_[i]);
  }
  const ChildrenCopy children(o.transform_.children_);
  for (Transform* t : children) {
    GameObject& child = *t->gameObject();
    if (child.activeInHierarchy_ && !child.destroyed_) Activate(child);
  }
}

void World::Deactivate(GameObject& o) {
  // Children first.
  const ChildrenCopy children(o.transform_.children_);
  for (Transform* t : children) Deactivate(*t->gameObject());
  for (auto& c : o.components_) DisableComponent(*c);
}

void World::RefreshActive(GameObject& o, bool parentActive) {
  bool now = parentActive && o.activeSelf_;
  if (now == o.activeInHierarchy_) return;
  // Set the flag through the subtree first, then call the components.
  std::vector<GameObject*> stack{&o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    Transform* p = g->transform_.parent();
    bool parentOn = g == &o ? parentActive : p->gameObject()->activeInHierarchy_;
    g->activeInHierarchy_ = parentOn && g->activeSelf_;
    for (Transform* c : g->transform_.children_) stack.push_back(c->gameObject());
  }
  if (o.building_) return;
  if (now) Activate(o);
  else Deactivate(o);
}

void World::DestroyTree(GameObject& o) {
  if (o.destroyed_) return;
  const ChildrenCopy children(o.transform_.children_);
  for (Transform* t : children) DestroyTree(*t->gameObject());  // children first
  for (auto& c : o.components_) {
    if (c->destroyed_) continue;
    DisableComponent(*c);
    routines_->StopAll(c.get());
    routines_->CancelInvoke(c.get());
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
  }
  o.destroyed_ = true;
  o.activeInHierarchy_ = false;
  sweepNeeded_ = true;
}

void World::DestroyImmediate(GameObject* object) {
  if (!object || object->destroyed_) return;
  DestroyTree(*object);
  // Detach from the parent now so finds and child lists no longer see it.
  if (Transform* parent = object->transform_.parent_) {
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->transform_), siblings.end());
    object->transform_.parent_ = nullptr;
  }
}

void World::FetchTree(const GameObject& o, int depth) {
  if (depth == 0) {
    Fetch<sizeof(GameObject)>(&o);
    return;
  }
  if (depth == 1) {  // the first few of each list (most objects hold a few)
    if (!o.components_.empty()) Fetch<4 * sizeof(void*)>(o.components_.data());
    if (!o.transform_.children_.empty()) Fetch<4 * sizeof(void*)>(o.transform_.children_.data());
    return;
  }
  if (depth == 2)
    for (const auto& c : o.components_) Fetch<64>(c.get());
  // A child is listed by its transform, which lies inside it at the same place in every object.
  const auto transformAt = reinterpret_cast<const char*>(&o.transform_) - reinterpret_cast<const char*>(&o);
  for (const Transform* t : o.transform_.children_) {
    if (depth == 2) Fetch<sizeof(GameObject)>(reinterpret_cast<const char*>(t) - transformAt);  // not read yet
    else FetchTree(*t->gameObject(), depth - 2);
  }
}

void World::DestroyImmediate(const std::vector<GameObject*>& objects) {
  std::vector<Transform*> parents;
  const size_t count = objects.size();
  for (size_t i = 0; i < count; ++i) {
    if (count >= kFetchFrom) {
      for (int depth = 0; depth <= kFetchDepth; ++depth) {
        const size_t ahead = i + kFetchStep * static_cast<size_t>(kFetchDepth + 1 - depth);
        if (ahead < count && objects[ahead]) FetchTree(*objects[ahead], depth);
      }
    }
    GameObject* object = objects[i];
    if (!object || object->destroyed_) continue;
    DestroyTree(*object);
    if (Transform* parent = object->transform_.parent_) {
      if (parents.empty() || parents.back() != parent) parents.push_back(parent);  // mostly one parent
      object->transform_.parent_ = nullptr;
    }
  }
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (Transform* parent : parents) {
    auto& c = parent->children_;
    c.erase(std::remove_if(c.begin(), c.end(), [](Transform* t) { return t->gameObject()->destroyed_; }), c.end());
  }
}

void World::Destroy(GameObject* object) {
  if (!object || object->destroyed_) return;
  if (std::find(pendingDestroy_.begin(), pendingDestroy_.end(), object) == pendingDestroy_.end())
    pendingDestroy_.push_back(object);
}

void World::Destroy(Component* component) {
  if (component && !component->destroyed_) pendingComponentDestroy_.push_back(component);
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  DisableComponent(c);
  routines_->StopAll(&c);
  routines_->CancelInvoke(&c);
  if (c.awoken_) c.OnDestroy();
  c.destroyed_ = true;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object;
  while (root->transform_.parent_) root = root->transform_.parent_->gameObject();
  root->kept_ = true;
}

void World::CountSearch() const { searches_.fetch_add(1, std::memory_order_relaxed); }

GameObject* World::FindWithTag(std::string_view tag) const {
  CountSearch();
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  CountSearch();
  std::vector<GameObject*> out;
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
  }
  return out;
}

GameObject* World::Find(std::string_view name) const {
  CountSearch();
  for (const auto& o : objects_) {
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name == name) return o.get();
  }
  return nullptr;
}

size_t World::objectCount() const {
  return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(), [](auto& o) { return !o->destroyed_; }));
}

void World::UnloadSceneObjects() {
  std::vector<GameObject*> roots;
  for (auto& o : objects_) {
    if (!o->destroyed_ && !o->transform_.parent_ && !o->kept_) roots.push_back(o.get());
  }
  for (GameObject* r : roots) DestroyImmediate(r);
  pendingDestroy_.erase(std::remove_if(pendingDestroy_.begin(), pendingDestroy_.end(),
                                       [](GameObject* o) { return o->destroyed_; }),
                        pendingDestroy_.end());
}

void World::RunStarts() {
  // Starts may create components that need Start too: drain until none are left.
  // The batch's room goes back to the list, so a level's worth of starts does not grow it anew.
  std::vector<Component*> batch;
  while (!pendingStart_.empty()) {
    batch.swap(pendingStart_);
    const size_t count = batch.size();
    const bool fetch = count >= kFetchFrom;
    for (size_t i = 0; i < count; ++i) {
      // A long level's starts meet components placed a whole level ago: each is asked for well
      // ahead (an animator's state name lies in its third line), its object (where its world is
      // read) nearer its turn.
      if (fetch && i + 2 * kStartStep < count) Fetch<192>(batch[i + 2 * kStartStep]);
      if (fetch && i + kStartStep < count) Fetch<64>(reinterpret_cast<const char*>(batch[i + kStartStep]->owner_) + 64);
      Component* c = batch[i];
      if (c->started_ || c->destroyed_ || !c->live_) continue;
      c->started_ = true;
      c->Start();
      RefreshUpdating(*c);
    }
    batch.clear();
    if (pendingStart_.empty()) pendingStart_.swap(batch);
  }
}

void World::ForEachLive(void (Component::*method)()) {
  // Only what has something to do is on a list, in creation order (objects, then their
  // components). A component enabled during the pass is called in it when it comes later in that
  // order, as a walk over every object would; what is made during the pass has not started and
  // waits for the next frame.
  const int list = method == &Component::FixedUpdate ? kFixedList : method == &Component::Update ? kUpdateList : kLateList;
  auto& components = updating_[list];
  for (auto it = components.begin(); it != components.end();) {
    Component* c = *it;
    if (!Wants(*c, list)) {
      c->listed_ &= static_cast<uint8_t>(~(1u << list));
      it = components.erase(it);
      continue;
    }
    if (c->owner_->activeInHierarchy_) {
      visiting_ = c;
      visitingList_ = list;
      (c->*method)();  // a class leaving the call to the base is marked idle here and leaves
      visiting_ = nullptr;
      visitingList_ = -1;
    }
    if (!Wants(*c, list)) {
      c->listed_ &= static_cast<uint8_t>(~(1u << list));
      it = components.erase(it);
    } else {
      ++it;
    }
  }
}

void World::Sweep() {
  for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) DestroyComponentNow(*pendingComponentDestroy_[i]);
  pendingComponentDestroy_.clear();
  // Destroy() may be called from OnDestroy of what goes now: drain until none are left.
  while (!pendingDestroy_.empty()) {
    std::vector<GameObject*> batch;
    batch.swap(pendingDestroy_);
    for (GameObject* o : batch) DestroyImmediate(o);
  }
  if (!sweepNeeded_) return;
  sweepNeeded_ = false;
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      pendingStart_.end());
  // Compacted in one pass. The objects ahead are fetched: each with the shared count in front of
  // it (where the standard library keeps it: a guess is only a wasted hint), its lists nearer its
  // turn, its components nearer still (an object is a smaller step than a tree of the clear, so
  // the steps are longer).
  const size_t count = objects_.size();
  const bool fetch = count >= kFetchFrom;
  constexpr size_t kStep = 4 * kFetchStep;
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (fetch && i + 3 * kStep < count)
      Fetch<sizeof(GameObject) + 16>(reinterpret_cast<const char*>(objects_[i + 3 * kStep].get()) - 16);
    if (fetch && i + 2 * kStep < count) FetchTree(*objects_[i + 2 * kStep], 1);
    if (fetch && i + kStep < count)
      for (const auto& c : objects_[i + kStep]->components_) Fetch<64>(c.get());
    if (objects_[i]->destroyed_) {
      objects_[i].reset();
      continue;
    }
    if (kept != i) objects_[kept] = std::move(objects_[i]);
    ++kept;
  }
  objects_.resize(kept);
}

void World::Step() {
  // 1. input
  backend_->PollEvents();
  if (tape_) tape_->BeforeInput(clock_.frameCount + 1);
  const auto& events = Input::BeginFrame();
  DispatchPointerEvents(*this, events);
  for (const InputEvent& e : events) {
    if (e.type == InputEvent::Type::AppPause) SendApplicationPause(e.paused);
  }

  // 2. time
  double real = timer_->NextFrameSeconds(backend_->clock(), backend_->audio());
  clock_.frameCount++;
  // A long frame is clamped so a hitch does not become a burst of game time, except on the song
  // clock: there the song went on playing, and the road must catch up with it or stay behind.
  double capped = timer_->onSongClock() ? real : std::min<double>(real, clock_.maximumDeltaTime);
  double game = capped * clock_.timeScale;
  if (tape_) tape_->OnFrame(clock_.frameCount, events, real, game);
  clock_.unscaledDeltaTime = static_cast<float>(real);
  clock_.unscaledTime += real;
  clock_.deltaTime = static_cast<float>(game);
  clock_.time += game;
  clock_.accumulator += game;

  // 3. start (components made later in the frame start at the next one)
  RunStarts();

  // 4. fixed steps
  while (clock_.accumulator >= clock_.fixedDeltaTime - 1e-7) {
    clock_.accumulator -= clock_.fixedDeltaTime;
    clock_.fixedTime += clock_.fixedDeltaTime;
    clock_.inFixedStep = true;
    ForEachLive(&Component::FixedUpdate);
    physics_->Step();
    clock_.inFixedStep = false;
    routines_->ResumeFixed();
  }

  // 5. update, 6. routines and delayed calls
  ForEachLive(&Component::Update);
  routines_->ResumeFrameWaits();
  routines_->RunDueInvokes();

  // 7. late update
  ForEachLive(&Component::LateUpdate);

  // 8. end of frame
  routines_->ResumeEndOfFrame();
  Sweep();
  scenes_->EndOfFrame();
  Sweep();

  // 9. render
  if (backend_->wantsFrame()) RenderFrame();
}

void World::RenderFrame() {
  DrawList frame;
  frame.size = backend_->screenSize();
  BuildFrame(*this, frame);
  backend_->Present(frame);
}

Status World::SaveScreenshot(const std::filesystem::path& png) {
  DrawList frame;
  frame.size = backend_->screenSize();
  BuildFrame(*this, frame);
  return backend_->SaveScreenshot(frame, png);
}

void World::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void World::RunFor(double realSeconds) {
  double end = clock_.unscaledTime + realSeconds - 1e-9;
  while (clock_.unscaledTime < end) Step();
}

bool World::RunUntil(const std::function<bool()>& done, double maxRealSeconds) {
  double end = clock_.unscaledTime + maxRealSeconds;
  while (!done()) {
    if (clock_.unscaledTime >= end) return false;
    Step();
  }
  return true;
}

void World::RunLoop() {
  while (!Application::quitRequested() && !Input::quitRequested()) {
    Step();
    if (backend_->clock().throttled()) backend_->Throttle(Application::targetFrameRate());
  }
}

void World::SendApplicationPause(bool paused) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (o->destroyed_ || !o->activeInHierarchy_) continue;
    for (size_t j = 0; j < o->components_.size(); ++j) {
      Component* c = o->components_[j].get();
      if (c->live_) c->OnApplicationPause(paused);
    }
  }
}

}  // namespace glyph

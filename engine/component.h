// component.h: the base of every game component. The engine calls, in this order:
//   Awake, OnEnable      when the component is created on an active object (or the object first
//                        becomes active); OnEnable again on every re-enable
//   Start                once, before the component's first Update
//   FixedUpdate          every fixed step (0.02 s of game time), then the trigger checks
//   Update               every frame, then routines resume
//   LateUpdate           every frame, after all Updates and routines
//   OnDisable            when disabled or its object deactivates (children before parents)
//   OnDestroy            when destroyed (children before parents), after OnDisable
//   OnApplicationPause   when the app is paused or resumed
// Each is opt-in: override what you need.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/block_pool.h"
#include "engine/routine.h"

namespace glyph {

class Collider;
class GameObject;
class Transform;
class World;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  // Components live in the engine's blocks (block_pool.h).
  static void* operator new(std::size_t size) { return block_pool::Allocate(size); }
  static void operator delete(void* block, std::size_t size) { block_pool::Free(block, size); }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() { NoteIdle(kIdleStart); }
  // The three per-frame calls. A class that leaves one to these bases has nothing to do in it:
  // the base notes that, and the loop stops making the call (most components draw or hold data
  // and never update). So an override never calls the base's version.
  // The note is kept for the class too, so its later components never join those lists.
  virtual void FixedUpdate() { NoteIdle(kIdleFixedUpdate); }
  virtual void Update() { NoteIdle(kIdleUpdate); }
  virtual void LateUpdate() { NoteIdle(kIdleLateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view tag) const;
  // Creation order: the owner's creation, then the component's place on it. Whatever the engine
  // keeps in lists without order (renderers, colliders) is put back in this order where it shows.
  uint64_t creationOrder() const { return order_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const;

  // Routines owned by this component: stopped when it is disabled or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();
  // Delayed calls in game time; cancelled when the component is destroyed.
  void Invoke(std::function<void()> call, float delaySeconds);
  void InvokeRepeating(std::function<void()> call, float delaySeconds, float repeatSeconds);
  void CancelInvoke();
  bool IsInvoking() const;

 protected:
  // A component with nothing to do in Update until something changes takes itself out of the
  // frame's Update list (true) and puts itself back (false) when woken; it still gets every other
  // call. Resting is kept across disable and enable.
  void SetResting(bool resting);
  bool resting() const { return resting_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;
  uint64_t order_ = 0;
  int32_t slot_ = -1;     // place in the world's unordered list of its kind (renderers, cameras, canvases)
  uint8_t kind_ = 0;      // which of those lists, if any
  bool resting_ = false;
  uint8_t listed_ = 0;    // which of the world's per-frame lists hold it (bit per list)
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable called and OnDisable not since
  bool destroyed_ = false;
  static constexpr uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4, kIdleStart = 8;
  static constexpr uint8_t kIdleAll = 15;  // a class known to do nothing at start nor per frame
  uint8_t idle_ = 0;  // the per-frame calls this class does not override
  // What is known of each class (per thread): its kind (renderer, camera, canvas, none; 0xff until
  // known) and the per-frame calls it leaves to these bases.
  struct ClassFacts {
    std::atomic<uint8_t> kind{0xff};
    std::atomic<uint8_t> idle{0};
  };
  ClassFacts& Facts() const;
  void NoteIdle(uint8_t call);
};

}  // namespace glyph

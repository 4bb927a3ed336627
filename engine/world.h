// world.h: the running game: every scene object, the frame loop, routines, delayed calls, the
// Working in this tree: read CONTRIBUTING.md first.
// fixed-step physics and the scene being played. One world is current at a time (World::Current()).
//
// One frame, in order:
//   1. input         the back end's events become this frame's pointer and key state (the app
//                    pause notice goes to OnApplicationPause)
//   2. time          the time source gives the frame's real seconds; game time = real × timeScale
//   3. start         Start of components that have not started yet
//   4. fixed steps   while the accumulator holds 0.02 s of game time: FixedUpdate, then the
//                    trigger checks (OnTriggerEnter/Exit), then routines waiting for a fixed step
//   5. update        Update of every live component
//   6. routines      routines whose wait is over resume (next frame, game/real seconds, until);
//                    delayed calls whose time has come run
//   7. late update   LateUpdate of every live component
//   8. end of frame  routines waiting for the end of the frame; Destroy()ed objects go;
//                    a requested scene change happens
//   9. render        the back end draws the frame (when it wants one)
#pragma once
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend.h"
#include "engine/game_object.h"
#include "engine/live_list.h"
#include "engine/result.h"
#include "engine/time.h"

namespace glyph {

class Backend;
class Camera;
class Canvas;
class Physics;
class Renderer;
class RoutineRunner;
class SceneManager;
class DrawList;
class FrameTimer;
class FrameTape;
struct RoutineRecord;

// A template is a builder function that fills a fresh object (children, components). Lifecycle
// calls of what it adds wait until the whole tree is built, as for an authored prefab.
using Template = std::function<void(GameObject& root)>;

class World {
 public:
  // The back end may be null: a headless one is made.
  explicit World(std::unique_ptr<Backend> backend = nullptr);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static bool HasCurrent();

  // Objects.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr, std::string name = "",
                          Vec3 position = {}, bool worldPosition = false);
  void Destroy(GameObject* object);           // at the end of the frame
  void DestroyImmediate(GameObject* object);  // now
  // Many at once: each parent's child list is compacted once, not once per object.
  void DestroyImmediate(const std::vector<GameObject*>& objects);
  void Destroy(Component* component);         // removes one component at the end of the frame
  void DontDestroyOnLoad(GameObject* object); // keeps its root across scene changes

  GameObject* FindWithTag(std::string_view tag) const;  // first active object with the tag
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;        // first active object with the name
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    CountSearch();
    for (const auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    CountSearch();
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
      for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
  }
  size_t objectCount() const;  // live objects
  // How many of the searches above have run (and of an object's searches of its tree for a
  // component, GetComponentInChildren and the like): each walks many objects, so a frame of a running game
  // should make none (tests watch this; the lists below are what a frame reads instead).
  uint64_t searches() const { return searches_.load(std::memory_order_relaxed); }

  // The enabled renderers, cameras and canvases of active objects, kept as they are enabled and
  // disabled (constant time each), in no particular order: sort by creationOrder() where order shows.
  const std::vector<Renderer*>& liveRenderers() const { return renderers_.items(); }
  const std::vector<Camera*>& liveCameras() const { return cameras_.items(); }
  const std::vector<Canvas*>& liveCanvases() const { return canvases_.items(); }

  // The loop.
  void Step();                                         // one frame
  void RunFrames(int frames);
  void RunFor(double realSeconds);                     // frames until that much real time passed
  bool RunUntil(const std::function<bool()>& done, double maxRealSeconds);
  // Runs frames until Application::Quit or the back end asks to quit.
  void RunLoop();
  void SendApplicationPause(bool paused);
  // A tape hears every frame's input and steps from the next frame on (null: none); not owned.
  void SetFrameTape(FrameTape* tape) { tape_ = tape; }
  FrameTape* frameTape() const { return tape_; }

  Backend& backend() { return *backend_; }
  Physics& physics() { return *physics_; }
  RoutineRunner& routines() { return *routines_; }
  SceneManager& scenes() { return *scenes_; }

  // The frame's drawing, for screenshots of what a player would see.
  Status SaveScreenshot(const std::filesystem::path& png);

  // Time state (read through Time::).
  struct Clock {
    double time = 0, unscaledTime = 0, fixedTime = 0, accumulator = 0;
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1, fixedDeltaTime = 0.02f;
    float normalSpeed = 1;  // what a time scale of 1 means (a practice run's slower speed)
    float maximumDeltaTime = 0.1f;
    int64_t frameCount = 0;
    bool inFixedStep = false;
  };
  Clock& clock() { return clock_; }

  // Called by the scene manager: destroys every object but the kept ones.
  void UnloadSceneObjects();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class RoutineRunner;

  void Register(std::shared_ptr<GameObject> object);
  void CountSearch() const;  // out of line: a debugger's breakpoint shows who searches
  void Activate(GameObject& object);    // parent-first Awake/OnEnable through the subtree
  void Deactivate(GameObject& object);  // children-first OnDisable
  void RefreshActive(GameObject& object, bool parentActive);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DestroyTree(GameObject& object);
  // Asks for the memory `depth` pointer steps into an object's tree (0: the object, 1: its lists
  // of components and children, 2: those, and so on), for a walk over many trees far from the
  // caches: called for trees a few places ahead, deeper the nearer their turn.
  static void FetchTree(const GameObject& object, int depth);
  void DestroyComponentNow(Component& c);
  void RunStarts();
  void ForEachLive(void (Component::*method)());
  // The per-frame lists: a component is on the list of FixedUpdate, Update or LateUpdate while it
  // is live and started, its class overrides the call and (for Update) it is not resting.
  bool Wants(const Component& c, int list) const;
  void RefreshUpdating(Component& c);
  void Unlist(Component& c, int list);
  void Classify(Component& c);  // notes whether it is a renderer, a camera or a canvas
  void Slot(Component& c);
  void Unslot(Component& c);
  void Sweep();
  void RenderFrame();

  std::unique_ptr<Backend> backend_;
  std::unique_ptr<Physics> physics_;
  std::unique_ptr<RoutineRunner> routines_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<FrameTimer> timer_;
  FrameTape* tape_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> objects_;
  std::vector<Component*> pendingStart_;
  struct ByCreation {
    bool operator()(const Component* a, const Component* b) const { return a->creationOrder() < b->creationOrder(); }
  };
  std::set<Component*, ByCreation, block_pool::Allocator<Component*>> updating_[3];  // FixedUpdate, Update, LateUpdate
  Component* visiting_ = nullptr;   // the component a pass is calling
  int visitingList_ = -1;
  bool visitingLeft_ = false;       // it left the list during its call
  LiveList<Renderer> renderers_;  // by Component::slot_
  LiveList<Camera> cameras_;
  LiveList<Canvas> canvases_;
  std::vector<GameObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  Clock clock_;
  uint64_t nextId_ = 1;
  mutable std::atomic<uint64_t> searches_{0};  // atomic: a worker may search while the loop does
  bool sweepNeeded_ = false;
  World* previous_ = nullptr;
};

}  // namespace glyph

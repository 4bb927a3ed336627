// scene_manager.cpp: scene switching, immediate and in the background.
#include "engine/scene_manager.h"

#include "engine/frame_tape.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/world.h"

namespace glyph {
namespace {
// Scenes sit in one list shared by the whole process and looked up by name, while each
// SceneManager keeps its own pending loads. LoadScene only notes a name, and LoadSceneAsync starts
// the scene's preparation on a worker thread. EndOfFrame later joins a finished worker or takes
// the noted name, and hands the scene to Switch, which unloads the old objects and runs the build.
// LoadSceneNow goes through check, preparation and Switch at once on the calling thread. The list
// has no lock, so workers get a copy of the function they run.
std::vector<SceneDefinition>& Registry() {
  static std::vector<SceneDefinition> scenes;
  return scenes;
}
// A registered scene by name (names are unique: registering a name again replaces it).
const SceneDefinition* Registered(const std::string& name) {
  for (const auto& s : Registry())
    if (s.name == name) return &s;
  return nullptr;
}
// The load whose preparation runs on this thread (a worker's own), for PreparationCancelled.
thread_local const std::atomic<bool>* t_cancelled = nullptr;
}  // namespace

bool SceneManager::PreparationCancelled() { return t_cancelled && t_cancelled->load(); }

void SceneManager::CancelLoads() {
  for (auto& op : loads_) op->Cancel();
}

SceneManager::~SceneManager() {
  // Leaving (a closed window) does not wait for a preparation to finish its work.
  CancelLoads();
  // Every worker must be joined before loads_ goes: destroying a joinable std::thread ends the
  // program, and the worker still writes to its operation through a raw pointer.
  for (auto& op : loads_) {
    if (op->worker.joinable()) op->worker.join();
  }
}

void SceneManager::Register(SceneDefinition scene) {
  for (auto& s : Registry()) {
    if (s.name == scene.name) {
      // Replaced in place, so the scene keeps its build index and the ones after it keep theirs.
      s = std::move(scene);
      return;
    }
  }
  Registry().push_back(std::move(scene));
}

void SceneManager::ClearRegistry() { Registry().clear(); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }

bool SceneManager::HasScene(const std::string& name) { return Registered(name) != nullptr; }

const SceneDefinition* SceneManager::FindScene(const std::string& name) const { return Registered(name); }

void SceneManager::LoadScene(const std::string& name) {
  if (!FindScene(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
    return;
  }
  // Only the name is kept until EndOfFrame, so a second request in the same frame replaces the
  // first.
  requested_ = name;
}

void SceneManager::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: there are " +
               std::to_string(sceneCountInBuildSettings()) + " scenes");
    return;
  }
  requested_ = Registry()[static_cast<size_t>(buildIndex)].name;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene = name;
  const SceneDefinition* scene = FindScene(name);
  if (!scene) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it is not in the scene list");
    // A refused load never enters loads_; done_ is set last, so whoever sees isDone() can already
    // read the error.
    op->error_ = "no scene named '" + name + "'";
    op->progress_ = 1;
    op->done_ = true;
    return op;
  }
  if (scene->check) {
    if (Status ok = scene->check(); !ok) {
      Log::Error("Scene '" + name + "' couldn't be loaded: " + ok.message());
      op->error_ = ok.message();
      op->progress_ = 1;
      op->done_ = true;
      return op;
    }
  }
  if (scene->prepare) {
    // The worker runs its own copy, because registering or clearing scenes may move or destroy the
    // list entry meanwhile.
    auto prepare = scene->prepare;
    AsyncOperation* raw = op.get();
    op->worker = std::thread([raw, prepare] {
      t_cancelled = &raw->cancelled_;
      // Preparation fills the first 0.9 of the progress: a report of 0.5 shows as 0.45, and one of
      // 2 is clamped and shows as 0.9.
      prepare([raw](float p) { raw->progress_ = std::clamp(p, 0.0f, 1.0f) * 0.9f; });
      t_cancelled = nullptr;
      raw->progress_ = 0.9f;
      // Set as the worker's last step: EndOfFrame joins only after seeing it, so the main thread
      // hardly waits there.
      raw->prepared_ = true;
    });
  } else {
    op->progress_ = 0.9f;
    op->prepared_ = true;
  }
  // This shared pointer keeps the operation alive for the worker's raw pointer even if the caller
  // drops the returned one.
  loads_.push_back(op);
  return op;
}

Status SceneManager::CheckScene(const std::string& name) {
  const SceneDefinition* scene = Registered(name);
  if (!scene) return MakeError("no scene named '" + name + "'");
  return scene->check ? scene->check() : Status{};
}

std::string SceneManager::SceneTitle(const std::string& name) {
  const SceneDefinition* scene = Registered(name);
  return scene && scene->title ? scene->title() : std::string();
}

Status SceneManager::LoadSceneNow(const std::string& name) {
  const SceneDefinition* scene = FindScene(name);
  if (!scene) return MakeError("no scene named '" + name + "'");
  if (scene->check) {
    if (Status ok = scene->check(); !ok) return ok;
  }
  // Here t_cancelled is normally null, as no worker is involved, so the preparation runs to its
  // end and its progress is discarded.
  if (scene->prepare) scene->prepare([](float) {});
  Switch(*scene);
  return {};
}

void SceneManager::Switch(const SceneDefinition& scene) {
  world_.UnloadSceneObjects();
  auto& reg = Registry();
  auto it = std::find_if(reg.begin(), reg.end(), [&](auto& s) { return s.name == scene.name; });
  // Set before the build runs, so code called by the build already sees the new scene as active.
  active_ = {scene.name, static_cast<int>(it - reg.begin())};
  ++built_;
  if (FrameTape* tape = world_.frameTape()) tape->BeforeSceneBuild(scene.name);
  auto build = scene.build;  // the build may register scenes (and move the registry)
  if (build) build(world_);
}

void SceneManager::EndOfFrame() {
  for (auto it = loads_.begin(); it != loads_.end();) {
    auto& op = *it;
    if (op->cancelled_ && op->prepared_) {
      // A cancelled load is dropped once its worker has stopped; the scene is not built.
      if (op->worker.joinable()) op->worker.join();
      it = loads_.erase(it);
      continue;
    }
    if (op->prepared_ && op->allowSceneActivation && !op->cancelled_) {
      if (op->worker.joinable()) op->worker.join();
      // Looked up afresh by name, since the list may have changed while the worker ran.
      const SceneDefinition* scene = FindScene(op->scene);
      op->progress_ = 1;
      op->done_ = true;
      // op refers to the vector's element, which the erase invalidates; this copy holds the
      // operation until the switch is over.
      auto keep = op;
      it = loads_.erase(it);
      if (scene) Switch(*scene);
      return;  // one scene change a frame
    }
    ++it;
  }
  if (!requested_.empty()) {
    // Taken out before the switch, so a LoadScene called from the build is kept for the next
    // frame's end. The clear is needed because a moved-from string has no guaranteed content.
    std::string name = std::move(requested_);
    requested_.clear();
    if (const SceneDefinition* scene = FindScene(name)) {
      Status ok = scene->check ? scene->check() : Status{};
      if (ok) Switch(*scene);
      else Log::Error("Scene '" + name + "' couldn't be loaded: " + ok.message());
    }
  }
}

}  // namespace glyph

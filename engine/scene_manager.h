// scene_manager.h: scenes are a name and a build function, listed in build order. Loading one
// destroys every object that is not kept and builds the new scene. Loads take effect at the end of
// the frame; a background load runs the scene's optional preparation on a worker thread (reading
// files, rendering audio) while frames go on, reports progress, then builds on the main thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/result.h"

namespace glyph {

class World;

struct SceneDefinition {
  std::string name;
  std::function<void(World&)> build;
  // Optional work off the main thread before the build; reports 0..1 through the callback.
  std::function<void(const std::function<void(float)>& progress)> prepare;
  // Optional: whether the scene can be built at all (its data present and sound), asked before
  // anything is prepared or unloaded. A refused scene is not loaded; the scene before it stays.
  std::function<Status()> check;
  // Optional: what the player waits for while the scene loads, in words (a scene that plays
  // whichever song was chosen names that song); empty or unset: the scene says nothing.
  std::function<std::string()> title;
};

// A background load in progress.
class AsyncOperation {
 public:
  float progress() const { return progress_.load(); }  // 0..1; 0.9 while waiting for activation
  bool isDone() const { return done_.load(); }
  bool allowSceneActivation = true;
  // Gives the load up: the scene is never built, and a preparation that asks
  // (SceneManager::PreparationCancelled) stops early. A load that is done stays done.
  void Cancel() { cancelled_ = true; }
  bool cancelled() const { return cancelled_.load(); }
  // Why the scene was refused (its check failed): set before isDone(); empty when it loaded.
  const std::string& error() const { return error_; }

 private:
  friend class SceneManager;
  std::atomic<float> progress_{0};
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> prepared_{false};
  std::atomic<bool> done_{false};
  std::string scene;
  std::string error_;
  std::thread worker;
};

struct Scene {
  std::string name;
  int buildIndex = -1;
};

class SceneManager {
 public:
  explicit SceneManager(World& world) : world_(world) {}
  ~SceneManager();

  // The scene list (build order = registration order). Registering a known name replaces it.
  static void Register(SceneDefinition scene);
  static void ClearRegistry();
  static int sceneCountInBuildSettings();
  static bool HasScene(const std::string& name);  // whether a scene of that name is in the list
  // The scene's check (success when it has none); an unknown scene is an error.
  static Status CheckScene(const std::string& name);
  // The scene's title (empty when it has none, or there is no such scene).
  static std::string SceneTitle(const std::string& name);

  // Both load at the end of the current frame; an unknown scene, or one its check refuses, logs an
  // error and does nothing.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Builds a scene now (tests and tools that set up a world outside the loop); the scene's check
  // refusing it is the error.
  Status LoadSceneNow(const std::string& name);
  // A background load refused at once (the scene is unknown or its check fails) is done with its
  // error() set.

  Scene GetActiveScene() const { return active_; }
  // Scenes built so far (a scene loaded again counts again): a follower tells a reload apart.
  uint64_t scenesBuilt() const { return built_; }

  // Inside a scene's preparation (on its worker thread): whether its load was cancelled, so long
  // work can stop early. False on any other thread.
  static bool PreparationCancelled();
  // Cancels every background load in flight.
  void CancelLoads();

  // Called by the world at the end of each frame.
  void EndOfFrame();

 private:
  const SceneDefinition* FindScene(const std::string& name) const;
  void Switch(const SceneDefinition& scene);

  World& world_;
  Scene active_;
  uint64_t built_ = 0;
  std::string requested_;
  std::vector<std::shared_ptr<AsyncOperation>> loads_;
};

}  // namespace glyph

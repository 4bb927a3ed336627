// persistent_components.cpp: the list and its creation.
#include "game/shell/persistent_components.h"

#include "game/display/notices.h"
#include "game/level/level_customization_manager.h"
#include "game/progress/player_data.h"
#include "game/shell/audio_manager.h"
#include "game/shell/scene_navigator.h"

namespace glyph {
namespace {

// Keeps the list of app-wide components and creates those whose singleton is not alive yet. The
// list fills with the defaults on first use, and other code can add or replace entries by name.
// Creation asks an entry's alive check, then lets its make function fill a new object. The save
// name is read when PlayerData is made, so it must be set before that.
std::string& SaveName() {
  static std::string name = "glyphrun.save";
  return name;
}

std::vector<PersistentComponent> Defaults() {
  return {
      {"SceneNavigator", [] { return SceneNavigator::Instance != nullptr; },
       [](GameObject& o) { o.AddComponent<SceneNavigator>(); }},
      {"LevelCustomizationManager", [] { return LevelCustomizationManager::Instance != nullptr; },
       [](GameObject& o) { o.AddComponent<LevelCustomizationManager>(); }},
      {"PlayerData", [] { return PlayerData::Instance != nullptr; },
       [](GameObject& o) {
         o.AddComponent<PlayerData>()->save_name = SaveName();
         o.AddComponent<SaveProblemBanner>();  // says so in every scene while saving fails
       }},
      {"AudioManager", [] { return AudioManager::Instance != nullptr; },
       [](GameObject& o) { AddGameSounds(*o.AddComponent<AudioManager>()); }},
  };
}

}  // namespace

std::vector<PersistentComponent>& PersistentComponentList() {
  static std::vector<PersistentComponent> list = Defaults();
  return list;
}

void AddPersistentComponent(PersistentComponent component) {
  for (auto& entry : PersistentComponentList()) {
    if (entry.name == component.name) {
      // Replacing in place keeps the entry's position, and with it the creation order.
      entry = std::move(component);
      return;
    }
  }
  PersistentComponentList().push_back(std::move(component));
}

void SetPersistentSaveName(const std::string& saveName) { SaveName() = saveName; }
const std::string& PersistentSaveName() { return SaveName(); }

void CreatePersistentComponents(World& world) {
  // A copy: a component's start may add to the list.
  const std::vector<PersistentComponent> list = PersistentComponentList();
  for (const PersistentComponent& entry : list) {
    // An entry without an alive check is created on each call.
    if (entry.alive && entry.alive()) continue;
    GameObject* object = world.Instantiate(entry.make, nullptr, entry.name);
    // The object may already be gone: a duplicate SceneNavigator or AudioManager, for one,
    // destroys its own object in Awake.
    if (!object->destroyed()) world.DontDestroyOnLoad(object);
  }
}

}  // namespace glyph

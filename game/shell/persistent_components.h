// persistent_components.h: the components that live for the whole app, created once by the first
// scene and kept across every scene change: the scene navigator, the carrier of the player's
// choice, the player's progress, the sound manager, and whatever else a part of the game adds to
// the list at start-up. Each is a singleton that destroys any later copy of itself.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/world.h"

namespace glyph {

struct PersistentComponent {
  std::string name;                 // its object's name
  std::function<bool()> alive;      // whether its singleton already lives
  Template make;                    // fills the object (components, settings)
};

// The one list, in creation order. The defaults come first; AddPersistentComponent appends.
std::vector<PersistentComponent>& PersistentComponentList();
// Adds an entry once (by name); a later entry of the same name replaces the earlier one.
void AddPersistentComponent(PersistentComponent component);

// The save file's name the player data loads (in the persistent-data folder).
void SetPersistentSaveName(const std::string& saveName);
const std::string& PersistentSaveName();

// Creates, each on an object of its own kept across scene changes, every listed component whose
// singleton does not live yet.
void CreatePersistentComponents(World& world);

}  // namespace glyph

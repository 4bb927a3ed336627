// app_setup.h: the game's start-up: the content every scene draws on (scenes, levels, sounds,
// sprites, the dressing of the game scenes) and the objects that live for the whole app.
#pragma once
#include <string>

namespace glyph {

class GameObject;
class LevelCustomizationManager;
class PlayerData;
class World;

// Registers the song list, every song's game scene with its level, the sound effects and the
// sprites, and the dresser that puts a run into every game scene. Safe to call again.
void RegisterGameContent();

struct AppObjects {
  GameObject* root = nullptr;  // the player data's object, kept across scene changes
  PlayerData* playerData = nullptr;
  LevelCustomizationManager* carrier = nullptr;
};

// The kept objects (the first scene's persistent components): the scene navigator, the carrier of
// the player's choice, the player's progress (loaded from `saveName` in the persistent-data
// folder), the sound manager and the rest of the list. A second call finds the first ones.
AppObjects CreateAppObjects(World& world, const std::string& saveName = "glyphrun.save");

// Renders the built-in songs' music into the song cache in the background, one song at a time
// (the tutorial's track first, then the song list in its order; MusicPreparation): the window's
// game calls it once it has started, with the worker at the lowest priority; headless runs only
// when asked, so their timing stays their own.
void StartMusicPreparation(bool lowPriority);

}  // namespace glyph

// level_customization_manager.cpp: the first carrier wins and survives scene changes.
#include "game/level/level_customization_manager.h"

#include "engine/world.h"

namespace glyph {

void LevelCustomizationManager::Awake() {
  if (!Instance) {
    Instance = this;
    world().DontDestroyOnLoad(gameObject());
  } else if (Instance != this) {
    world().DestroyImmediate(gameObject());
  }
}

void LevelCustomizationManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

LevelCustomizationManager::~LevelCustomizationManager() {
  if (Instance == this) Instance = nullptr;
}

}  // namespace glyph

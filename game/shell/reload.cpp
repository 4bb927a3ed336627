// reload.cpp: the current scene by its build index.
#include "game/shell/reload.h"

#include "engine/scene_manager.h"
#include "engine/world.h"

namespace glyph {

void Reload::Start() { currentScene = world().scenes().GetActiveScene().buildIndex; }

void Reload::ReloadScene() { world().scenes().LoadScene(currentScene); }

}  // namespace glyph

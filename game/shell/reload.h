// reload.h: a button's way to start the current scene again, directly (no loading scene).
#pragma once
#include <cstdint>

#include "engine/component.h"

namespace glyph {

class Reload : public Component {
 public:
  int32_t currentScene = -1;  // the build index of the scene active when this started

  void Start() override;
  void ReloadScene();
};

}  // namespace glyph

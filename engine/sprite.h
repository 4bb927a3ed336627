// sprite.h: a sprite is a named image: a texture loaded from the resource store, or one drawn in
// code (the game's shapes are drawn on the dot grid). Renderers draw whatever the name resolves to.
#pragma once
#include <string>

namespace glyph {

struct Sprite {
  std::string name;  // empty = no sprite
  bool empty() const { return name.empty(); }
  bool operator==(const Sprite&) const = default;
};

}  // namespace glyph

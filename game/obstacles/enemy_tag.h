// enemy_tag.h: the record on every obstacle and coin: the shape it demands and the level entry it
// came from. No behaviour of its own.
// `EnemyTag` is the game's name for it, though coins carry one too: read it as "road object's tag".
#pragma once
#include <cstdint>

#include "engine/component.h"
#include "game/core/vocabulary.h"

namespace glyph {

class EnemyTag : public Component {
 public:
  int32_t index = 0;          // the entry's position in Level.Obstacles, written by the generator
  SHAPE Shape = SHAPE::SEVEN; // set on the template; COIN on a coin; the generator never writes it
  bool skip = false;          // the entry's skip mark, written by the generator

  EnemyTag() = default;
  explicit EnemyTag(SHAPE shape) : Shape(shape) {}
};

}  // namespace glyph

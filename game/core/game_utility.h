// game_utility.h: small stateless helpers shared by the game.
#pragma once
#include <cassert>
#include <vector>

#include "engine/random.h"

namespace glyph {

struct GameUtility {
  // One element at a uniformly drawn index. The array must not be empty (a caller's setup error).
  template <class T>
  static const T& GetRandomElementInArray(const std::vector<T>& array) {
    assert(!array.empty());
    return array[static_cast<size_t>(Random::Range(0, static_cast<int>(array.size())))];
  }
};

}  // namespace glyph

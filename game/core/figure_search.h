// figure_search.h: how often a part that follows the figure looks for it while it is not there. A
// scene builds its figure with the rest, so it is found in its first frames; in a scene without
// one (the song selection) a search every frame would walk every object of the screen (its cards
// too) each frame, so after the first frames the looks grow apart, up to one every two seconds.
#pragma once
#include <algorithm>

#include "engine/routine.h"

namespace glyph {

inline constexpr int kFigureSearchEagerFrames = 3;
inline constexpr double kFigureSearchLongestWait = 2;  // real seconds: a pause does not stop it

// The wait before the next look, after `searchesSoFar` looks found nothing.
inline RoutineWait NextFigureSearch(int searchesSoFar) {
  if (searchesSoFar < kFigureSearchEagerFrames) return NextFrame();
  const int later = std::min(searchesSoFar - kFigureSearchEagerFrames, 3);
  return WaitForSecondsRealtime(std::min(kFigureSearchLongestWait, 0.25 * double(1 << later)));
}

}  // namespace glyph

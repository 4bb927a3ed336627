// cue_marks.h: the cues that tell a right move from a wrong one (the dot panel's flash after a
// stroke, the mark over the figure at a gate): never by colour alone. A pass shows a tick, a miss
// a cross; the colours come from one of two palettes: the usual green and red, or, with the
// colour-blind option, blue and orange, a pair told apart under the common colour-vision
// deficiencies.
#pragma once
#include "engine/math.h"

namespace glyph {

struct CuePalette {
  Color pass;
  Color miss;
};
CuePalette CueColours(bool colourBlindSafe);
CuePalette CurrentCueColours();  // by the player's option

inline constexpr const char* kCuePassMark = "cue/pass";  // a tick
inline constexpr const char* kCueMissMark = "cue/miss";  // a cross
inline const char* CueMark(bool pass) { return pass ? kCuePassMark : kCueMissMark; }
inline constexpr const char* kCueMissWord = "cue/miss_word";  // "MISS" on a dark pill, in the tint
void RegisterCueMarks();

}  // namespace glyph

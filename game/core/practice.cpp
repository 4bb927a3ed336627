// practice.cpp: the practice being played.
#include "game/core/practice.h"

#include <algorithm>
#include <iterator>

namespace glyph {

std::optional<PracticeSettings>& ActivePractice() {
  static std::optional<PracticeSettings> practice;  // main thread only, as every reader is
  return practice;
}

bool IsPracticeSpeed(int percent) {
  return std::find(std::begin(kPracticeSpeeds), std::end(kPracticeSpeeds), percent) != std::end(kPracticeSpeeds);
}

}  // namespace glyph

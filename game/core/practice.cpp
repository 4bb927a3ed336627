// practice.cpp: the practice being played, and where its stretch starts.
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

double PracticeRunStart(const PracticeSettings& practice) {
  return practice.from > 0 ? std::max(0.0, practice.from - kPracticeLeadIn) : 0.0;
}

double PracticeMusicSeconds(const PracticeSettings& practice, double songSeconds) {
  return songSeconds * 100.0 / std::max(1, practice.speed);
}

}  // namespace glyph

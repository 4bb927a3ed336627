// practice.h: a practice run: a song played slower, with no lives lost (misses are counted) and
// nothing graded or saved. Set before the song's scene loads; cleared when the practice ends.
#pragma once
#include <optional>

namespace glyph {

inline constexpr int kPracticeSpeeds[] = {50, 75, 90, 100};

struct PracticeSettings {
  double from = 0;  // seconds into the song
  int speed = 100;  // percent of the song's tempo, one of kPracticeSpeeds
};

// The practice being played; nothing during a normal run.
std::optional<PracticeSettings>& ActivePractice();
bool IsPracticeSpeed(int percent);

}  // namespace glyph

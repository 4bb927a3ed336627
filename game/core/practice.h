// practice.h: a practice run: a song played slower from any point, a stretch of it looped if the
// player likes, with no lives lost (misses are counted) and nothing graded or saved. Set before
// the song's scene loads; cleared when the practice ends.
#pragma once
#include <optional>

namespace glyph {

inline constexpr int kPracticeSpeeds[] = {50, 75, 90, 100};
// Seconds of the song (at its own tempo) played before the practised point, with no gate on them,
// so the first gate of a section is never on the figure at its first step.
inline constexpr double kPracticeLeadIn = 2;

struct PracticeSettings {
  double from = 0;  // seconds into the song at its own tempo: where the practised stretch starts
  int speed = 100;  // percent of the song's tempo, one of kPracticeSpeeds
  // Where the stretch ends (seconds into the song); none: the song's end.
  std::optional<double> to;
  // The stretch is played again each time its end is reached, until the player stops it.
  bool loop = false;
  // A loop stops by itself after this many passes (a bot's practice); 0: when the player stops it.
  int passes = 0;
};

// Where the figure and the music start (and every pass of a loop starts again): the lead-in
// before `from`, never before the song's beginning. Seconds of the song at its own tempo.
double PracticeRunStart(const PracticeSettings& practice);
// The slowed music's position for a point of the song (seconds at its own tempo).
double PracticeMusicSeconds(const PracticeSettings& practice, double songSeconds);

// One pass over the practised stretch: the gates the figure met in it and how many were missed.
struct PracticePass {
  int gates = 0;
  int missed = 0;
  bool clean() const { return missed == 0; }
};

// The practice being played; nothing during a normal run.
std::optional<PracticeSettings>& ActivePractice();
bool IsPracticeSpeed(int percent);

}  // namespace glyph

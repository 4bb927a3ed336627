// level_scores.cpp: save entries for tests.
#include "tests/support/level_scores.h"

namespace glyph::test {

// Fills one save record field by field; the name is moved in, and nullopt leaves the entry without
// one.
LevelScores Entry(std::optional<std::string> name, int combo, int score, RANK rank, bool pattern) {
  LevelScores s;
  s.levelName = std::move(name);
  s.best_Combo = combo;
  s.best_score = score;
  s.higest_Rank = rank;
  s.pattern_obstacle_unlocked = pattern;
  return s;
}

}  // namespace glyph::test

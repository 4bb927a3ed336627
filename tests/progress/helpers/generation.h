// generation.h: the numbered saves the crash-safety test's writer cycles through; each one is large
// enough that a kill often lands inside a write, and tells its own number so a reader can check it.
#pragma once
#include <string>

#include "game/progress/save_records.h"

namespace glyph::test {

inline SaveData GenerationSave(int generation) {
  SaveData data;
  data.currency = static_cast<float>(generation);
  data.vibrationsOff = generation % 2 == 1;
  data.audio_volume = 0.5f;
  data.LevelScores->reserve(3000);
  for (int i = 0; i < 3000; ++i) {
    LevelScores s;
    s.levelName = "Song_" + std::to_string(i) + "_generation_" + std::to_string(generation);
    s.best_Combo = generation + i;
    s.best_score = generation * 7 + i;
    s.higest_Rank = static_cast<RANK>((generation + i) % 4 - 1);
    s.pattern_obstacle_unlocked = (generation + i) % 3 == 0;
    data.LevelScores->push_back(std::move(s));
  }
  return data;
}

}  // namespace glyph::test

// level_scores.h: one save entry in a line, for the save tests.
#pragma once
#include <optional>
#include <string>

#include "game/progress/save_records.h"

namespace glyph::test {

LevelScores Entry(std::optional<std::string> name, int combo = 0, int score = 0, RANK rank = RANK::NONE,
                  bool pattern = false);

}  // namespace glyph::test

// save_records.h: the save records SaveData and LevelScores, field names as the game writes them.
// Every field name is a member name in the save file, so they stay as they are, misspellings
// included (`higest_Rank` is the best grade): renaming one would make existing saves unreadable.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/core/vocabulary.h"

namespace glyph {

// One unlocked song's best results. Fields in declaration order, which is also their order in the file.
struct LevelScores {
  std::optional<std::string> levelName;  // the level key; a file may hold a null name
  int32_t best_Combo = 0;
  int32_t best_score = 0;
  RANK higest_Rank = RANK::NONE;
  bool pattern_obstacle_unlocked = false;

  // The improvement rule: each best is taken when strictly greater; the pattern flag is never cleared.
  void UpdateLevelScore(int _best_combo, int _best_score, RANK _higest_rank, bool unlock_pattern_mode);

  bool operator==(const LevelScores&) const = default;
};

// The bookkeeping of the standard generic list behind SaveData.LevelScores, which the file carries
// (the items array's length, `_size`, `_version`) and which has no meaning for the game. A new record
// has all zero; the reader fills it from the file. The writer starts from it and applies one "add" per
// entry beyond `size` (capacity 0 -> 4 -> 8 -> 16 ..., `_version` + 1 each), which is what the standard
// list does, so a list built by adding entries (or read and then added to) is written as the game did.
struct ListStorage {
  int32_t capacity = 0;  // length of the `_items` array
  int32_t version = 0;   // `_version`
  int32_t size = 0;      // `_size` when read
  bool operator==(const ListStorage&) const = default;
};

// The whole save: currency, the two settings and the per-song list (null in some files).
struct SaveData {
  float currency = 0;
  bool vibrationsOff = false;
  float audio_volume = 1;
  std::optional<std::vector<glyph::LevelScores>> LevelScores = std::vector<glyph::LevelScores>{};
  ListStorage LevelScoresStorage;  // not a game field: how the file's list was laid out (see above)

  // Same game values (floats by bit pattern, so NaN and -0 compare exactly); storage is ignored.
  bool SameValues(const SaveData& other) const;
};

// The list's capacity and `_version` the writer uses for `data` (see ListStorage).
ListStorage StorageToWrite(const SaveData& data);

}  // namespace glyph

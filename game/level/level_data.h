// level_data.h: the records of a level (entries, their notes) and the level file's JSON form.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"
#include "game/core/vocabulary.h"
#include "game/song/note_data.h"

namespace glyph {

// One entry of a level. Entries made from one note list share the note records.
struct ObstacleData {
  std::shared_ptr<NoteData> note_data = std::make_shared<NoteData>();
  SHAPE Obstacle = SHAPE::SEVEN;
  bool skip = false;
};

struct LevelData {
  std::vector<ObstacleData> Obstacles;  // list order is identity: placed obstacles refer back by index
};

bool SameEntries(const LevelData& a, const LevelData& b);  // same shapes, skips and note fields

// Compact UTF-8 JSON with keys in field order; floats as the shortest text that reads back exactly.
std::string LevelToJson(const LevelData& level);
// A list of notes as a compact JSON array of NoteData objects, written exactly as in a level file.
std::string NotesToJson(const std::vector<NoteData>& notes);
// Reads keys by name into a fresh record; absent keys keep the record's defaults. A malformed
// document, a value of the wrong type, or a level past the limits of level_limits.h (note times
// finite, from 0 to four hours; lines 0 to 4; at most 100,000 entries) is an error naming where
// it is.
Result<LevelData> LevelFromJson(std::string_view text);

}  // namespace glyph

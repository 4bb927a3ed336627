// level_data.h: the records of a level (entries, their notes) and the level file's JSON form.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/result.h"
#include "game/run/vocabulary.h"

namespace glyph {

enum class NoteDataType : int32_t { Single = 0, Multi = 1, Slash = 2, Shake = 3 };

// One note as the song reader delivers it.
struct NoteData {
  float timeAppear = 0;  // seconds from the song's start; decides the obstacle's distance
  int32_t nodeID = 0;    // reader's identifier of the note
  float duration = 0;    // note length in seconds
  int32_t stringIndex = 0;  // line 0..4
  int32_t noteOrder = 0;    // running number in the reader's output
  NoteDataType type = NoteDataType::Single;
  bool isSlash = false;
  bool isShake = false;
  int32_t numberNoteID = 0;
  bool operator==(const NoteData&) const = default;
};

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
// document or a value of the wrong type is an error naming where it is.
Result<LevelData> LevelFromJson(std::string_view text);

}  // namespace glyph

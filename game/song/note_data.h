// note_data.h: one note of a song's chart as the note reader delivers it; a level entry keeps it.
// The field names are the level file's JSON keys (`stringIndex` is the note's line, 0..4).
#pragma once
#include <cstdint>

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

}  // namespace glyph

// save_json.h: the save as JSON for glyphrun-save (dump prints it, write reads it back).
#pragma once
#include <string>
#include <string_view>

#include "engine/result.h"
#include "game/progress/save_records.h"

namespace glyph {

// {"currency":…, "vibrationsOff":…, "audio_volume":…, "LevelScores":[{"levelName":…, "best_Combo":…,
// "best_score":…, "higest_Rank":…, "pattern_obstacle_unlocked":…}]} in this key order, indented by two.
// Floats are the shortest text that reads back to the same 32-bit value (whole values without a point);
// NaN and infinities, which JSON lacks, are the strings "NaN", "Infinity", "-Infinity". Ranks are numbers.
// A null list or name is null. Bytes of a name that are not UTF-8 print as U+FFFD.
std::string SaveToJson(const SaveData& data);

// The reverse. Missing keys keep the values of a new SaveData / LevelScores; unknown keys, wrong types
// and numbers out of range are errors that name the key. Ranks may also be given by name ("PERFECT").
Result<SaveData> SaveFromJson(std::string_view text);

}  // namespace glyph

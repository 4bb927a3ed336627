// save_records.cpp: the improvement rule of LevelScores and the list bookkeeping the writer reproduces.
#include "game/progress/save_records.h"

#include <bit>
#include <cstdint>

#include "engine/portable.h"

namespace glyph {

void LevelScores::UpdateLevelScore(int _best_combo, int _best_score, RANK _higest_rank, bool unlock_pattern_mode) {
  if (_best_combo > best_Combo) best_Combo = _best_combo;
  if (_best_score > best_score) best_score = _best_score;
  if (IsBetter(_higest_rank, higest_Rank)) higest_Rank = _higest_rank;
  if (unlock_pattern_mode) pattern_obstacle_unlocked = true;
}

bool SaveData::SameValues(const SaveData& other) const {
  return glyph::bit_cast<uint32_t>(currency) == glyph::bit_cast<uint32_t>(other.currency) &&
         vibrationsOff == other.vibrationsOff &&
         glyph::bit_cast<uint32_t>(audio_volume) == glyph::bit_cast<uint32_t>(other.audio_volume) &&
         LevelScores == other.LevelScores;
}

namespace {
// The standard list's growth when an add finds it full: 4 from empty, else twice, capped at the
// largest array length the run time allows.
constexpr int64_t kMaxArrayLength = 0x7FEFFFFF;
int32_t Grow(int32_t capacity) {
  int64_t next = capacity == 0 ? 4 : int64_t{capacity} * 2;
  if (next > kMaxArrayLength) next = kMaxArrayLength;
  return static_cast<int32_t>(next);
}
int32_t Bump(int32_t version) {  // the run time's unchecked increment wraps
  return static_cast<int32_t>(static_cast<uint32_t>(version) + 1u);
}
}  // namespace

ListStorage StorageToWrite(const SaveData& data) {
  ListStorage s = data.LevelScoresStorage;
  if (s.capacity < 0) s.capacity = 0;
  if (s.size < 0) s.size = 0;
  const int64_t size = data.LevelScores ? static_cast<int64_t>(data.LevelScores->size()) : 0;
  if (size < s.size) {  // entries were removed: the list keeps its array, its counter moved on
    s.version = Bump(s.version);
  }
  for (int64_t count = s.size; count < size; ++count) {  // one add per new entry
    if (count >= s.capacity) s.capacity = Grow(s.capacity);
    s.version = Bump(s.version);
  }
  s.size = static_cast<int32_t>(size);
  if (s.capacity < s.size) s.capacity = s.size;
  return s;
}

}  // namespace glyph

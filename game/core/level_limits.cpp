// level_limits.cpp: the checkers of the level and song limits.
#include "game/core/level_limits.h"

#include <cmath>
#include <cstdio>

namespace glyph {

namespace {
// Each checker holds one value against its limit and returns an empty Status for success, or an
// error that opens with the caller's text and repeats the refused value. Seconds are printed with
// up to seven significant digits, so 14400.5 appears in full while 14400.001 reads as 14400.
std::string Number(double v) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.7g", v);
  return buffer;
}
}  // namespace

Status CheckNoteTime(double seconds, const std::string& where) {
  // The finite test is needed for NaN, which compares false with both bounds and would otherwise
  // pass. Exactly 14400 is accepted.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kMaxLevelSeconds)
    return MakeError(where + " " + Number(seconds) + " s is not a note time (from 0 to " + Number(kMaxLevelSeconds) +
                     " s, four hours)");
  return {};
}

Status CheckLine(int line, const std::string& where) {
  if (line < 0 || line >= kLineCount)
    return MakeError(where + " " + std::to_string(line) + " is not a line (0 to " + std::to_string(kLineCount - 1) + ")");
  return {};
}

Status CheckEntryCount(size_t entries, const std::string& where) {
  if (entries > kMaxLevelEntries)
    return MakeError(where + " holds " + std::to_string(entries) + " entries, more than the " +
                     std::to_string(kMaxLevelEntries) + " a level may hold");
  return {};
}

Status CheckSongLength(double seconds, const std::string& where) {
  if (!std::isfinite(seconds) || seconds > kMaxSongSeconds)
    return MakeError(where + " lasts " + Number(seconds) + " s, longer than the " + Number(kMaxSongSeconds) +
                     " s (four hours) a song may last");
  return {};
}

}  // namespace glyph

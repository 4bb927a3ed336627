// read_range.h: a number read from a file kept to the range the game can use. A value outside is
// replaced by the nearer end and a warning says so, so a typo in a settings file can neither
// overflow the arithmetic that follows nor go unnoticed.
#pragma once
#include <cstdint>
#include <string_view>

namespace glyph {

// `what` names the number and where it was read ("store_max_mb of /path/analytics-settings.json").
int64_t ClampRead(int64_t value, int64_t lo, int64_t hi, std::string_view what);
// NaN is taken as `lo`.
double ClampRead(double value, double lo, double hi, std::string_view what);

}  // namespace glyph

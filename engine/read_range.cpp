// read_range.cpp: clamping with its warning.
#include "engine/read_range.h"

#include <cmath>
#include <sstream>
#include <string>

#include "engine/log.h"

namespace glyph {
namespace {
template <class T>
std::string Text(T value) {
  std::ostringstream out;
  // A double prints with the stream's default six significant digits, so 1.0000001 appears as 1 in
  // the warning.
  out << value;
  return out.str();
}

template <class T>
void SayClamped(std::string_view what, const std::string& read, T lo, T hi, T used) {
  Log::Warning(std::string(what) + " is " + read + ", outside " + Text(lo) + " to " + Text(hi) + "; " + Text(used) +
               " is used");
}
}  // namespace

int64_t ClampRead(int64_t value, int64_t lo, int64_t hi, std::string_view what) {
  if (value >= lo && value <= hi) return value;
  // Getting here means the value is below lo or above hi, so one comparison picks the nearer end:
  // 12 in 0 to 10 gives 10.
  const int64_t used = value < lo ? lo : hi;
  SayClamped(what, Text(value), lo, hi, used);
  return used;
}

double ClampRead(double value, double lo, double hi, std::string_view what) {
  if (value >= lo && value <= hi) return value;
  // NaN fails each comparison, so it misses the early return; testing against hi first lets it
  // fall to lo.
  const double used = value > hi ? hi : lo;
  SayClamped(what, Text(value), lo, hi, used);
  return used;
}

}  // namespace glyph

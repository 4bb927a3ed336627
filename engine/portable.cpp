// portable.cpp: the shortest round-trip float writer and the reader behind glyph::to_chars and
// glyph::from_chars where the standard library has none.
#include "engine/portable.h"

#include <fast_float/fast_float.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace glyph::portable {
namespace {

template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// Writes `text` to [first, last) or reports that it does not fit.
std::to_chars_result Put(char* first, char* last, const std::string& text) {
  if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value) {
  if (std::isnan(value)) return Put(first, last, std::signbit(value) ? "-nan" : "nan");
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return Put(first, last, sign + "inf");
  if (value == 0) return Put(first, last, sign + "0");
  // The fewest significant digits that read back to the same value.
  const double magnitude = std::fabs(static_cast<double>(value));
  char buffer[64];
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  for (int digits = 1; digits <= kMaxDigits; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, magnitude);
    if (ReadBack<T>(buffer) == std::fabs(value) || digits == kMaxDigits) break;
  }
  // buffer is d[.ddd]e±XX: split it into its digits and the exponent of the first one.
  std::string text(buffer);
  const size_t e = text.find('e');
  std::string mantissa = text.substr(0, e);
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string d;
  for (char c : mantissa)
    if (c != '.') d += c;
  while (d.size() > 1 && d.back() == '0') d.pop_back();
  const int n = static_cast<int>(d.size());

  std::string scientific = d.substr(0, 1);
  if (n > 1) scientific += "." + d.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += exp;

  std::string fixed;
  if (exponent >= n - 1) {
    // A whole number is written with all its digits, as printf's %.0f does (as long as the zeros).
    char whole[400];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    fixed = whole;
  } else if (exponent >= 0) fixed = d.substr(0, size_t(exponent + 1)) + "." + d.substr(size_t(exponent + 1));
  else fixed = "0." + std::string(size_t(-exponent - 1), '0') + d;

  return Put(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

// fast_float reads a number past the type's range as infinity or zero; the standard calls it out
// of range and leaves the value as it was.
template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
  T read = 0;
  auto result = fast_float::from_chars(first, last, read);
  if (result.ec != std::errc()) return {result.ptr, result.ec};
  const std::string_view text(first, size_t(result.ptr - first));
  const bool spelledInfinite = text.find_first_of("iI") != std::string_view::npos;
  bool nonZeroDigit = false;
  for (char c : text) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') nonZeroDigit = true;
  }
  if ((std::isinf(read) && !spelledInfinite) || (read == 0 && nonZeroDigit))
    return {result.ptr, std::errc::result_out_of_range};
  value = read;
  return {result.ptr, result.ec};
}

}  // namespace

std::to_chars_result ShortestToChars(char* first, char* last, double value) { return Shortest(first, last, value); }
std::to_chars_result ShortestToChars(char* first, char* last, float value) { return Shortest(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Read(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Read(first, last, value);
}

}  // namespace glyph::portable

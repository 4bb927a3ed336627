// json_number.cpp: the document writer's own algorithm (the digits of the upper bound of the
// value's rounding interval, scaled by a cached power of ten, cut where the rest fits the
// interval, then nudged towards the value), with its own boundaries, cached powers, rounding and
// layout, so the digits are the same by construction. What is faster is the integral part of the
// scaled bound: the writer divides it digit by digit to test after each digit whether it may stop,
// and it can only stop there when the fraction alone already fits the interval. When it does not
// (all but a few values), the integral digits are written whole, two at a time.
#include "game/core/json_number.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/portable.h"

namespace glyph {
namespace {

namespace dtoa = nlohmann::detail::dtoa_impl;

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The writer's boundaries (its compute_boundaries), normalised with a bit count instead of a
// shifting loop: the value v = f 2^e and the midpoints m- and m+ to its neighbours, m- on the
// exponent of m+.
struct Bounds {
  uint64_t v, minus, plus;
  int ve, e;
};

Bounds BoundsOf(double value) {
  const uint64_t bits = glyph::bit_cast<uint64_t>(value);
  constexpr uint64_t kHidden = uint64_t{1} << 52;
  constexpr int kBias = 1023 + 52;
  const uint64_t biased = bits >> 52, fraction = bits & (kHidden - 1);
  const uint64_t f = biased == 0 ? fraction : fraction + kHidden;
  const int e = biased == 0 ? 1 - kBias : static_cast<int>(biased) - kBias;
  const bool lowerCloser = fraction == 0 && biased > 1;
  const uint64_t plus = 2 * f + 1;
  const int plusE = e - 1;
  const uint64_t minus = lowerCloser ? 4 * f - 1 : 2 * f - 1;
  const int minusE = lowerCloser ? e - 2 : e - 1;
  const int plusShift = std::countl_zero(plus);
  const int vShift = std::countl_zero(f);
  Bounds b;
  b.plus = plus << plusShift;
  b.e = plusE - plusShift;
  b.minus = minus << (minusE - b.e);
  b.v = f << vShift;
  b.ve = e - vShift;
  return b;
}

// The writer's product of two 64-bit significands, rounded half up.
uint64_t Multiply(uint64_t x, uint64_t y) {
  const unsigned __int128 p = static_cast<unsigned __int128>(x) * y + (uint64_t{1} << 63);
  return static_cast<uint64_t>(p >> 64);
}

int DigitCount(uint32_t n) {
  int k = 1;
  for (uint32_t p = 10; k < 10 && n >= p; p *= 10) ++k;
  return k;
}

// The k decimal digits of n at out.
void WriteDigits(char* out, uint32_t n, int k) {
  char* end = out + k;
  while (n >= 100) {
    const uint32_t pair = n % 100;
    n /= 100;
    end -= 2;
    std::memcpy(end, kPairs + 2 * pair, 2);
  }
  if (n >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * n, 2);
  } else {
    *--end = static_cast<char>('0' + n);
  }
}

}  // namespace

char* WriteJsonNumber(char* out, double value) {
  if (std::signbit(value)) {
    value = -value;
    *out++ = '-';
  }
  if (value == 0) return std::copy_n("0.0", 3, out);

  const Bounds b = BoundsOf(value);
  const dtoa::cached_power cached = dtoa::get_cached_power_for_binary_exponent(b.e);
  const uint64_t w = Multiply(b.v, cached.f);
  const uint64_t wMinus = Multiply(b.minus, cached.f);
  const uint64_t wPlus = Multiply(b.plus, cached.f);
  const uint64_t mMinus = wMinus + 1, mPlus = wPlus - 1;  // the interval narrowed by the error of the scaling
  uint64_t delta = mPlus - mMinus;
  uint64_t dist = mPlus - w;
  const int shift = -(b.e + cached.e + 64);
  const uint64_t one = uint64_t{1} << shift;
  const auto p1 = static_cast<uint32_t>(mPlus >> shift);
  uint64_t p2 = mPlus & (one - 1);
  // The writer may stop inside the integral part only when the fraction fits the interval.
  if (p2 <= delta) return nlohmann::detail::to_chars(out, out + 32, value);

  char digits[64];
  const int k = DigitCount(p1);
  WriteDigits(digits, p1, k);
  int len = k;
  int m = 0;
  for (;;) {
    p2 *= 10;
    digits[len++] = static_cast<char>('0' + (p2 >> shift));
    p2 &= one - 1;
    ++m;
    delta *= 10;
    dist *= 10;
    if (p2 <= delta) break;
  }
  dtoa::grisu2_round(digits, len, dist, delta, p2, one);

  // The writer's layout (its format_buffer), with copies of a fixed size for the two common
  // forms, "123.456" and "0.00123".
  constexpr int kMinExp = -4;
  constexpr int kMaxExp = std::numeric_limits<double>::digits10;
  const int decimalExponent = -cached.k - m;
  const int point = len + decimalExponent;  // where the decimal point goes among the digits
  if (0 < point && point <= kMaxExp && len > point) {
    std::memcpy(out, digits, 16);
    out[point] = '.';
    std::memcpy(out + point + 1, digits + point, 32);
    return out + len + 1;
  }
  if (kMinExp < point && point <= 0) {
    std::memcpy(out, "0.000", 5);
    std::memcpy(out + 2 - point, digits, 32);
    return out + 2 - point + len;
  }
  std::memcpy(out, digits, 32);
  return dtoa::format_buffer(out, len, decimalExponent, kMinExp, kMaxExp);
}

}  // namespace glyph

// The web build's own float writer and reader give the standard library's answers, text for text.
#include "engine/portable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace glyph {
namespace {

template <class T>
std::string Standard(T v) {
  // The text is not null-terminated, so the string is built from the two pointers.
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : "error";
}
// Kept a template so that a float is written from its own precision: 0.1f must give 0.1, not the
// longer digits of its value as a double.
template <class T>
std::string Ours(T v) {
  char buffer[64];
  auto [end, ec] = portable::ShortestToChars(buffer, buffer + sizeof buffer, v);
  return ec == std::errc() ? std::string(buffer, end) : "error";
}

TEST(Portable, ShortestTextOfChosenValuesIsTheStandardOne) {
  // Covers both zeros, the sizes around which the text changes between plain and exponent form,
  // the smallest subnormal (5e-324), the smallest normal, the largest double and the infinities.
  const double doubles[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.3, 1.0 / 3, 7.0, 10.0, 100.0, 1e15, 1e16, 1e17, 1e21,
                            1e22, 123456789012345678.0, 1e-5, 1e-4, 0.001, 1.5e-7, 5e-324, 2.2250738585072014e-308,
                            std::numeric_limits<double>::max(), 0.30000000000000004, 44100.0, 3600.25,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double v : doubles) EXPECT_EQ(Ours(v), Standard(v)) << v;
  const float floats[] = {0.0f, 0.1f, 0.5f, 0.65f, 1.0f / 3, 7.0f, 1e10f, 16777216.0f, 1e-6f, 1e-45f, 3.4028235e38f,
                          -2.5f, 1234.5678f};
  for (float v : floats) EXPECT_EQ(Ours(v), Standard(v)) << v;
  // Compared with a fixed text, since the library may write a sign for a NaN; the random test
  // skips NaNs.
  EXPECT_EQ(Ours(std::nan("")), "nan");
}

TEST(Portable, ShortestTextOfRandomBitsIsTheStandardOne) {
  // The fixed seed makes a failure repeatable. Random bits reach the whole exponent range,
  // subnormals included.
  std::mt19937_64 random(24);
  for (int i = 0; i < 20000; ++i) {
    const double d = bit_cast<double>(random());
    const float f = bit_cast<float>(static_cast<uint32_t>(random()));
    if (!std::isnan(d)) {
      ASSERT_EQ(Ours(d), Standard(d)) << d;
    }
    if (!std::isnan(f)) {
      ASSERT_EQ(Ours(f), Standard(f)) << f;
    }
  }
}

TEST(Portable, ShortestTextThatDoesNotFitSaysSo) {
  // 0.125 takes five characters and the buffer has four. As with std::to_chars, the returned
  // pointer is then the buffer's end.
  char buffer[4];
  auto [end, ec] = portable::ShortestToChars(buffer, buffer + sizeof buffer, 0.125);
  EXPECT_EQ(ec, std::errc::value_too_large);
  EXPECT_EQ(end, buffer + sizeof buffer);
}

TEST(Portable, ReadingAgreesWithTheStandard) {
  struct Case {
    const char* text;
    size_t used;  // characters read; 0: no number
  };
  // An exponent without digits is left unread, so "1e" stops after 1, and "0x10" stops after 0.
  // Numbers out of range, such as 1e999, are still read to their end but return an error.
  const Case cases[] = {{"0.1", 3},   {"-2.5e3", 6}, {"1e-400", 6}, {"1e999", 5}, {"12abc", 2},  {"  1", 0},
                        {"+1", 0},    {".5", 2},     {"5.", 2},     {"inf", 3},    {"x", 0},
                        {"1e", 1},    {"3600.25", 7}, {"0x10", 1},  {"", 0}};
  for (const Case& c : cases) {
    const char* end = c.text + std::strlen(c.text);
    double ours = -7, standard = -7;
    auto a = portable::FromChars(c.text, end, ours);
    auto b = std::from_chars(c.text, end, standard);
    EXPECT_EQ(a.ptr - c.text, b.ptr - c.text) << c.text;
    // Holds the table itself to the library's behaviour.
    EXPECT_EQ(b.ptr - c.text, static_cast<std::ptrdiff_t>(c.used)) << c.text;
    if (b.ec == std::errc()) {
      EXPECT_EQ(a.ec, std::errc()) << c.text;
      EXPECT_EQ(ours, standard) << c.text;
    } else {
      // Only the failure must agree; neither the error code nor the value left behind is compared.
      EXPECT_NE(a.ec, std::errc()) << c.text;
    }
  }
  // The float overload has its own check, as rounding to a double first can end on another float.
  const char* text = "0.65";
  float ours = 0, standard = 0;
  portable::FromChars(text, text + 4, ours);
  std::from_chars(text, text + 4, standard);
  EXPECT_EQ(ours, standard);
}

TEST(Portable, BitCastAndCoroutineNamesAreUsable) {
  // 1.0f has sign 0, a biased exponent of 127 and an empty fraction: 127 << 23 is 0x3f800000.
  EXPECT_EQ(bit_cast<uint32_t>(1.0f), 0x3f800000u);
  static_assert(std::is_same_v<decltype(coroutine_handle<>{}), coroutine_handle<>>);
}

}  // namespace
}  // namespace glyph

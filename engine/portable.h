// portable.h: the few standard-library pieces the web build's older libc++ lacks, under one name
// for both builds. Where the library has them (the desktop's libstdc++) these are the standard ones;
// elsewhere they come from here: coroutines from <experimental/coroutine>, bit_cast from the
// compiler's builtin, floating-point to_chars (shortest text that reads back the same) and
// from_chars (fast_float). Code that needs one of them says glyph::to_chars, glyph::bit_cast, ...
#pragma once
#include <charconv>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#define GLYPH_STD_COROUTINE 1
#else
#include <experimental/coroutine>
#endif

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace glyph {

#if defined(GLYPH_STD_COROUTINE)
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
#endif

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

// Our own shortest round-trip writer and fast_float's reader, compiled in both builds so the
// desktop's tests hold them to the standard library's answers.
namespace portable {
// The shortest decimal that reads back to `value`, fixed or exponent notation, whichever is
// shorter (fixed on a tie): the text std::to_chars(first, last, value) writes.
std::to_chars_result ShortestToChars(char* first, char* last, double value);
std::to_chars_result ShortestToChars(char* first, char* last, float value);
// Reads a decimal the way std::from_chars(first, last, value) does (general format).
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace portable

// Integers always come from the standard library; floating point from it where it has them.
using std::from_chars;
using std::to_chars;
#if !defined(__cpp_lib_to_chars)
inline std::to_chars_result to_chars(char* first, char* last, double value) {
  return portable::ShortestToChars(first, last, value);
}
inline std::to_chars_result to_chars(char* first, char* last, float value) {
  return portable::ShortestToChars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
  return portable::FromChars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
  return portable::FromChars(first, last, value);
}
#endif

}  // namespace glyph

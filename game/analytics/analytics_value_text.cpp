// analytics_value_text.cpp: one text form for every kind of value.
#include "game/analytics/analytics_value_text.h"

#include <charconv>
#include <type_traits>

#include "engine/portable.h"

namespace glyph {

// Picks the conversion at compile time from the type the value holds, leaving integers to the last
// branch; FirebaseAnalyticsService sends its 32-bit integers through here.
std::string AnalyticsValueText(const AnalyticsValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          // Must come before the last branch, where std::to_string would turn true into "1".
          return v ? "true" : "false";
        } else if constexpr (std::is_floating_point_v<T>) {
          char buffer[64];
          auto [end, ec] = glyph::to_chars(buffer, buffer + sizeof buffer, v);
          // No terminating zero is written, so `end` bounds the text; a failed conversion reads
          // like an absent value.
          return ec == std::errc() ? std::string(buffer, end) : std::string();
        } else {
          return std::to_string(v);
        }
      },
      value);
}

}  // namespace glyph

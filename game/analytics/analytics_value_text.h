// analytics_value_text.h: the text form of an analytics parameter value, for the back ends that
// send everything as text (and for 32-bit integers on the analytics back end).
#pragma once
#include <string>

#include "game/analytics/i_analytics.h"

namespace glyph {

// Text as it is, integers in decimal, floating point in its shortest exact form (2.5 -> "2.5"),
// an absent value as "".
std::string AnalyticsValueText(const AnalyticsValue& value);

}  // namespace glyph

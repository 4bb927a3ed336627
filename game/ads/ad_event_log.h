// ad_event_log.h: the parameters an ad service's analytics events carry, from its context.
#pragma once
#include "game/analytics/i_analytics.h"

namespace glyph {

class AdsContext;

// "song_id", "song_name", "screen", "level" and, with `withType`, "type", in that order; an empty
// text is an absent value (the back end drops it).
AnalyticsParameters AdEventParameters(const AdsContext& context, bool withType);

}  // namespace glyph

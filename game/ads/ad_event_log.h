// ad_event_log.h: the parameters an ad service's analytics events carry, from its context.
#pragma once
#include <string>

#include "game/analytics/i_analytics.h"

namespace glyph {

class AdsContext;

// "song_id", "song_name", "screen", "level" and, with `withType`, "type", in that order; an empty
// text is an absent value (the back end drops it).
AnalyticsParameters AdEventParameters(const AdsContext& context, bool withType);

// The game's triggers write what an ad is about into its service's context just before they ask
// for it, so its events carry a value for every parameter: the scene that shows it, the song
// concerned (kNoSong before any is chosen) and what a rewarded video is for (AdsContext's
// ADS_TYPE_*; interstitials carry none). The level stays as it is. Before any scene is active
// (a start straight into a song, whose scene loads in the background while the interstitial
// is asked for) the screen is kNoScreen.
inline constexpr const char* kNoSong = "none";
inline constexpr const char* kNoScreen = "none";
void FillAdsContext(AdsContext& context, const std::string& screen, const std::string& songId,
                    const std::string& songName, const std::string& type = "");

}  // namespace glyph

// ad_event_log.cpp: building an ad event's parameter map.
#include "game/ads/ad_event_log.h"

#include "game/ads/ads_context.h"

namespace glyph {

// Builds the parameter list an ad event carries from the ads context, and fills that context
// before an ad is asked for. The filler puts placeholders where the builder would otherwise send
// an absent value.
AnalyticsParameters AdEventParameters(const AdsContext& c, bool withType) {
  auto text = [](const std::string& v) { return v.empty() ? AnalyticsValue{} : AnalyticsValue{v}; };
  AnalyticsParameters p = {{AdsContext::SONG_ID, text(c.SongId)},
                           {AdsContext::SONG_NAME, text(c.SongName)},
                           {AdsContext::SCREEN, text(c.Screen)},
                           {AdsContext::LEVEL, AnalyticsValue{int32_t{c.Level}}}};
  if (withType) p.emplace_back(AdsContext::TYPE, text(c.Type));
  return p;
}

void FillAdsContext(AdsContext& c, const std::string& screen, const std::string& songId, const std::string& songName,
                    const std::string& type) {
  c.Screen = screen.empty() ? kNoScreen : screen;
  c.SongId = songId.empty() ? kNoSong : songId;
  // Falls back on the id settled above, so the order matters: no id and no name gives kNoSong
  // twice.
  c.SongName = songName.empty() ? c.SongId : songName;
  c.Type = type;
}

}  // namespace glyph

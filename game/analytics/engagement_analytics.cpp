// engagement_analytics.cpp: the fourteen events and their parameter orders.
#include "game/analytics/engagement_analytics.h"

#include "game/services/bootstrap.h"

namespace glyph {
namespace {
// Turns the shared context into ordered parameter lists, one per song event. Each public operation
// gives Send an event name and its extra fields; Send reads their values from the context at that
// moment and hands the list to the virtual LogEvent, which passes it to the container's
// IAnalytics. Callers therefore have to fill the context before the call. An absent string still
// yields an entry, so an event's keys and their order do not depend on what is known.
AnalyticsValue Text(const std::optional<std::string>& s) { return s ? AnalyticsValue(*s) : AnalyticsValue(); }
}  // namespace

// The order of the list is the order of the parameters: {kUnlock} gives song_id, song_name,
// type_song, level, unlock.
void EngagmentAnalytics::Send(const char* eventName, std::initializer_list<Field> fields) {
  const EngagementContext& c = m_context;
  AnalyticsParameters map;
  // The 4 is the length of head below; the longest list, the failed event's eleven fields,
  // reserves 15 entries.
  map.reserve(fields.size() + 4);
  // Needs to stay a named variable: an initializer_list only refers to its elements, and these
  // live as long as head does.
  auto head = {kSongId, kSongName, kSongType, kLevel};  // every event starts with these
  for (std::initializer_list<Field> part : {head, fields}) {
    for (Field f : part) {
      // There is no default case, so a Field added without a case here would be left out of the
      // event silently.
      switch (f) {
        case kSongId: map.emplace_back("song_id", Text(c.SongId)); break;
        case kSongName: map.emplace_back("song_name", Text(c.SongName)); break;
        case kSongType: map.emplace_back("type_song", Text(c.SongType)); break;
        case kLevel: map.emplace_back("level", Text(c.Level)); break;
        case kItemSource: map.emplace_back("item_source", Text(c.ItemSource)); break;
        case kUnlock: map.emplace_back("unlock", Text(c.Unlock)); break;
        // Numbers have no absent state, so one that was never filled in goes out as 0.
        case kProgress: map.emplace_back("progress", c.Progress); break;
        case kScore: map.emplace_back("score", c.Score); break;
        case kPlayTime: map.emplace_back("playtime", c.PlayTime); break;
        case kNoteMidi: map.emplace_back("note_midi", c.NoteMidi); break;
        case kPlayTimeMidi: map.emplace_back("playtime_midi", c.PlayTimeMidi); break;
        case kCurrency: map.emplace_back("currency", c.Currency); break;
        case kCurrencyType: map.emplace_back("type_currency", Text(c.CurrencyType)); break;
        case kChallenge: map.emplace_back("challenge", Text(c.Challenge)); break;
        case kObstacle: map.emplace_back("obstacle", Text(c.Obstacle)); break;
        case kAbleToContinue: map.emplace_back("AbleToContinue", Text(c.AbleToContinue)); break;
        case kNumAccumulate: map.emplace_back("num_accumulate", c.NumAccumulate); break;
        case kResponseTime: map.emplace_back("response_time", c.ResponseTime); break;
      }
    }
  }
  LogEvent(eventName, map);
}

void EngagmentAnalytics::LogEvent(const std::string& eventName, const AnalyticsParameters& parameters) {
  // Looked up for each event, so no pointer is kept that could outlive the back end.
  if (IAnalytics* analytics = Bootstrap::GetService<IAnalytics>()) analytics->LogEvent(eventName, parameters);
}

void EngagmentAnalytics::LogEventSongStart() { Send(EVENT_SONG_START, {kItemSource, kUnlock}); }
void EngagmentAnalytics::LogEventSongEnd() { Send(EVENT_SONG_END, {kUnlock}); }
void EngagmentAnalytics::LogEventSongResult() {
  Send(EVENT_SONG_RESULT,
       {kUnlock, kProgress, kScore, kPlayTime, kNoteMidi, kPlayTimeMidi, kCurrency, kCurrencyType});
}
void EngagmentAnalytics::LogEventSongFailed() {
  // The result event's eight fields in the same order, followed by three of its own.
  Send(EVENT_SONG_FAILED, {kUnlock, kProgress, kScore, kPlayTime, kNoteMidi, kPlayTimeMidi, kCurrency, kCurrencyType,
                           kChallenge, kObstacle, kAbleToContinue});
}
void EngagmentAnalytics::LogEventSongRevive() { Send(EVENT_SONG_REVIVE, {kUnlock}); }
void EngagmentAnalytics::LogEventSongSuggestShow() { Send(EVENT_SONG_SUGGEST_SHOW, {kItemSource, kUnlock}); }
void EngagmentAnalytics::LogEventSongSuggestClick() { Send(EVENT_SONG_SUGGEST_CLICK, {kItemSource, kUnlock}); }
void EngagmentAnalytics::LogEventSongPreview() { Send(EVENT_SONG_PREVIEW, {kItemSource, kUnlock}); }
void EngagmentAnalytics::LogEventSongPreviewClick() { Send(EVENT_SONG_PREVIEW_CLICK, {kItemSource, kUnlock}); }
void EngagmentAnalytics::LogEventSongImpression() { Send(EVENT_SONG_IMPRESSION, {kUnlock}); }
void EngagmentAnalytics::LogEventSongClick() { Send(EVENT_SONG_CLICK, {kItemSource, kUnlock}); }
void EngagmentAnalytics::LogEventSongAp() { Send(EVENT_SONG_AP, {kItemSource, kUnlock, kResponseTime}); }
// Sent as "continue_impression", and unlike "song_impression" it carries item_source.
void EngagmentAnalytics::LogEventContinueImpression() { Send(EVENT_SONG_IMPRESSION_CONTINUE, {kItemSource, kUnlock}); }
// Unlike every other event with both, "unlock" comes before "item_source" here.
void EngagmentAnalytics::LogEventUnlockSong() { Send(EVENT_SONG_UNLOCK, {kUnlock, kItemSource, kNumAccumulate}); }

}  // namespace glyph

// engagement_analytics.h: the fixed catalogue of song-engagement events. A caller fills the
// context with what it knows of the song and the run, then calls one of the fourteen operations;
// each builds its event's parameters from the context in one fixed order and sends them to the
// first analytics back end. The context is never cleared: a field keeps its last value.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/analytics/i_analytics.h"
#include "game/services/service_registry.h"

namespace glyph {

// What the events carry; absent strings go out as entries without a value.
struct EngagementContext {
  std::optional<std::string> SongId;          // "song_id"
  std::optional<std::string> SongName;        // "song_name"
  std::optional<std::string> SongType;        // "type_song"
  std::optional<std::string> Level;           // "level"
  std::optional<std::string> ItemSource;      // "item_source"
  std::optional<std::string> Unlock;          // "unlock"
  int32_t Progress = 0;                       // "progress"
  int32_t Score = 0;                          // "score"
  int32_t PlayTime = 0;                       // "playtime"
  int32_t NoteMidi = 0;                       // "note_midi"
  int32_t PlayTimeMidi = 0;                   // "playtime_midi"
  int32_t Currency = 0;                       // "currency"
  std::optional<std::string> CurrencyType;    // "type_currency"
  std::optional<std::string> Challenge;       // "challenge"
  std::optional<std::string> Obstacle;        // "obstacle"
  std::optional<std::string> AbleToContinue;  // "AbleToContinue"
  int32_t NumAccumulate = 0;                  // "num_accumulate"
  int32_t ResponseTime = 0;                   // "response_time"
};

class IEngagementAnalytics {
 public:
  virtual ~IEngagementAnalytics() = default;
  virtual EngagementContext& Context() = 0;
  virtual void LogEventSongEnd() = 0;
  virtual void LogEventSongStart() = 0;
  virtual void LogEventSongResult() = 0;
  virtual void LogEventSongFailed() = 0;
  virtual void LogEventSongRevive() = 0;
  virtual void LogEventSongSuggestClick() = 0;
  virtual void LogEventSongSuggestShow() = 0;
  virtual void LogEventSongPreview() = 0;
  virtual void LogEventSongPreviewClick() = 0;
  virtual void LogEventSongImpression() = 0;
  virtual void LogEventSongClick() = 0;
  virtual void LogEventSongAp() = 0;
  virtual void LogEventContinueImpression() = 0;
  virtual void LogEventUnlockSong() = 0;
};

class EngagmentAnalytics : public PlainService, public IEngagementAnalytics {
 public:
  static constexpr const char* EVENT_SONG_START = "song_start";
  static constexpr const char* EVENT_SONG_END = "song_end";
  static constexpr const char* EVENT_SONG_RESULT = "song_result";
  static constexpr const char* EVENT_SONG_FAILED = "song_fail";
  static constexpr const char* EVENT_SONG_REVIVE = "song_revive";
  static constexpr const char* EVENT_SONG_SUGGEST_SHOW = "song_suggest_show";
  static constexpr const char* EVENT_SONG_SUGGEST_CLICK = "song_suggest_click";
  static constexpr const char* EVENT_SONG_PREVIEW = "song_preview";
  static constexpr const char* EVENT_SONG_PREVIEW_CLICK = "song_preview_click";
  static constexpr const char* EVENT_SONG_IMPRESSION = "song_impression";
  static constexpr const char* EVENT_SONG_CLICK = "song_click";
  static constexpr const char* EVENT_SONG_AP = "song_ap";
  static constexpr const char* EVENT_SONG_IMPRESSION_CONTINUE = "continue_impression";
  static constexpr const char* EVENT_SONG_UNLOCK = "song_unlock";

  // Read-only in spirit: callers fill its fields, the service never replaces it.
  EngagementContext& Context() override { return m_context; }
  void LogEventSongEnd() override;
  void LogEventSongStart() override;
  void LogEventSongResult() override;
  void LogEventSongFailed() override;
  void LogEventSongRevive() override;
  void LogEventSongSuggestClick() override;
  void LogEventSongSuggestShow() override;
  void LogEventSongPreview() override;
  void LogEventSongPreviewClick() override;
  void LogEventSongImpression() override;
  void LogEventSongClick() override;
  void LogEventSongAp() override;
  void LogEventContinueImpression() override;
  void LogEventUnlockSong() override;

 protected:
  // Every event leaves through here: to the first IAnalytics of the container, or nowhere.
  virtual void LogEvent(const std::string& eventName, const AnalyticsParameters& parameters);

 private:
  enum Field {
    kSongId, kSongName, kSongType, kLevel, kItemSource, kUnlock, kProgress, kScore, kPlayTime, kNoteMidi,
    kPlayTimeMidi, kCurrency, kCurrencyType, kChallenge, kObstacle, kAbleToContinue, kNumAccumulate, kResponseTime,
  };
  void Send(const char* eventName, std::initializer_list<Field> fields);
  EngagementContext m_context;
};

}  // namespace glyph

// song_moments.cpp: filling the engagement context from the song and the run.
#include "game/analytics/song_moments.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/time.h"
#include "engine/world.h"
#include "game/analytics/engagement_analytics.h"
#include "game/analytics/google_service_checker.h"
#include "game/core/vocabulary.h"
#include "game/level/game_scenes.h"
#include "game/level/level_customization_manager.h"
#include "game/level/level_generator.h"
#include "game/level/song_table.h"
#include "game/core/run_events.h"
#include "game/core/run_state.h"
#include "game/services/bootstrap.h"

namespace glyph {
namespace {

// The song's own fields: id, name, tab and mode, and how it is unlocked.
void FillSong(EngagementContext& c, const std::string& songKey, DIFFICULTY_TAG tab) {
  // A key the table does not know is still reported: the key stands in for the name, the caller's
  // tab for the level and UNLOCKED for the lock. For a known song `tab` is ignored.
  const SongEntry* song = FindSongByKey(songKey);
  c.SongId = songKey;
  c.SongName = song ? song->displayName : songKey;
  c.Level = std::string(ToString(song ? song->difficulty : tab));
  const LEVEL_OBSTACLES mode =
      LevelCustomizationManager::Instance ? LevelCustomizationManager::Instance->GetObstacleType() : LEVEL_OBSTACLES::PANEL;
  c.SongType = std::string(ToString(mode));
  c.Obstacle = c.SongType;
  c.Unlock = std::string(ToString(song ? song->lock : LEVEL_BUTTON_STATUS::UNLOCKED));
}

// How far along the road the figure is, in percent of the way from the start to the goal.
int32_t ProgressPercent(World* world) {
  GameObject* figure = world ? world->FindWithTag(kTagPlayer) : nullptr;
  GameObject* goal = world ? world->FindWithTag(kTagGoal) : nullptr;
  // Without a figure or a goal, or with the goal at or before the origin, there is no way to
  // measure, and the last case would divide by zero or a negative number.
  if (!figure || !goal || goal->transform().position().z <= 0) return 0;
  const double share = figure->transform().position().z / goal->transform().position().z;
  // A figure at z 45 with the goal at 180 gives 0.25, so 25. The clamp keeps a figure behind the
  // origin at 0 and one past the goal at 100.
  return static_cast<int32_t>(std::lround(100.0 * std::clamp(share, 0.0, 1.0)));
}

// May return null, and each caller then skips its report.
IEngagementAnalytics* Engagement() { return Bootstrap::GetService<IEngagementAnalytics>(); }

}  // namespace

void ReportSongPreview(const std::string& songKey) {
  if (IEngagementAnalytics* e = Engagement()) {
    // EASY is only the fallback for a song that is not in the table.
    FillSong(e->Context(), songKey, DIFFICULTY_TAG::EASY);
    e->Context().ItemSource = "song_list";
    e->LogEventSongPreview();
  }
}

void ReportSongClick(const std::string& songKey) {
  if (IEngagementAnalytics* e = Engagement()) {
    FillSong(e->Context(), songKey, DIFFICULTY_TAG::EASY);
    e->Context().ItemSource = "song_list";
    e->LogEventSongClick();
  }
}

void ReportSongUnlock(const std::string& songKey, std::string_view method, int unlockedSongs) {
  if (IEngagementAnalytics* e = Engagement()) {
    FillSong(e->Context(), songKey, DIFFICULTY_TAG::EASY);
    // Must follow FillSong, which has just written the song's lock status into the same field.
    e->Context().Unlock = std::string(method);
    e->Context().ItemSource = "song_list";
    e->Context().NumAccumulate = unlockedSongs;
    e->LogEventUnlockSong();
  }
}

void RunAnalytics::Start() {
  started_ = Subscription<>(RunEvents::OnGameStarted, [this] {
    // Set before reporting, because FillRun works out the play time from it; the start event thus
    // carries about 0 seconds.
    startedAt_ = Time::unscaledTime();
    Report([](IEngagementAnalytics& e) { e.LogEventSongStart(); }, true);
  });
  lost_ = Subscription<>(RunEvents::OnGameLost,
                         [this] { Report([](IEngagementAnalytics& e) { e.LogEventSongFailed(); }, false); });
  revived_ = Subscription<>(RunEvents::OnRevive,
                            [this] { Report([](IEngagementAnalytics& e) { e.LogEventSongRevive(); }, false); });
  cleared_ = Subscription<>(RunEvents::OnGameCleared,
                            [this] { Report([](IEngagementAnalytics& e) { e.LogEventSongResult(); }, false); });
}

void RunAnalytics::Report(void (*log)(IEngagementAnalytics&), bool sourced) {
  IEngagementAnalytics* engagement = Engagement();
  RunState* run = RunState::Instance;
  if (!engagement || !run) return;
  // In a replay only the start passes, as it is the one report made with `sourced` true.
  if (Replayed() && !sourced) return;
  // The event is logged from the shared context, so filling has to come first or it would carry
  // the previous moment's values.
  FillRun(*engagement, *run);
  log(*engagement);
}

void RunAnalytics::FillRun(IEngagementAnalytics& engagement, RunState& run) const {
  EngagementContext& c = engagement.Context();
  FillSong(c, run.Level_Name, run.Current_Difficulty);
  // The run's own name wins over the one FillSong took from the table.
  if (!run.Song_Name.empty()) c.SongName = run.Song_Name;
  c.ItemSource = itemSource;
  c.Score = run.score;
  c.Currency = run.obtainedCurrency;
  c.CurrencyType = "coins";
  // Negative until the first tap, which gives 0. Otherwise real seconds, rounded: 83.6 becomes 84.
  c.PlayTime = startedAt_ < 0 ? 0 : static_cast<int32_t>(std::lround(Time::unscaledTime() - startedAt_));
  World* world = &World::Current();
  // A cleared run counts as 100 wherever the figure stands at that moment.
  c.Progress = run.IS_GAME_CLEAR() ? 100 : ProgressPercent(world);
  LevelGenerator* generator = world ? world->FindObjectOfType<LevelGenerator>() : nullptr;
  c.NoteMidi = generator ? static_cast<int32_t>(generator->Level.Obstacles.size()) : 0;
  c.PlayTimeMidi = generator && generator->LevelSong ? static_cast<int32_t>(std::lround(generator->LevelSong->length())) : 0;
  c.Challenge = std::string(ToString(run.Current_Difficulty));
  c.AbleToContinue = "true";  // a run that ends with its lives gone is always offered a revive
}

void DressGameSceneForAnalytics(World&, GameSceneContext& context) {
  // A scene without a level object gets no component, so its run is not reported.
  if (context.level) context.level->AddComponent<RunAnalytics>();
}

void WaitForAnalyticsCheck(double seconds) {
  GoogleServiceChecker* checker = Bootstrap::GetService<GoogleServiceChecker>();
  if (!checker) return;
  // The steady clock is used because a change of the system time would stretch or cut the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The check is tested before each sleep, so a finished one costs no wait. At the deadline the
  // function returns without saying whether the check finished.
  while (!checker->IsFinishedChecking() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
}

}  // namespace glyph

// song_moments.h: the moments of play a studio reads, reported through the engagement catalogue:
// a run's start, clear, game over and revive (RunAnalytics, in every game scene), and the song
// list's preview, click and unlock (calls for the selection screen's cards). Each fills the
// catalogue's context from what the game knows, then logs the event; without a container or an
// analytics back end nothing happens.
#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "engine/component.h"
#include "engine/event.h"

namespace glyph {

class RunState;
class IEngagementAnalytics;
class World;
struct GameSceneContext;

// The song list's moments. `songKey` is the song's key in the save ("Level01", "midi:NAME").
void ReportSongPreview(const std::string& songKey);
void ReportSongClick(const std::string& songKey);
// After an unlock: `method` says how ("currency" or "video"); `unlockedSongs` (sent as
// "num_accumulate") how many of the song list's songs the player has unlocked now.
void ReportSongUnlock(const std::string& songKey, std::string_view method, int unlockedSongs);

// Follows the run of one game scene and reports its moments: "song_start" at the first tap,
// "song_fail" at game over, "song_revive" when the run goes on, "song_result" on a clear.
class RunAnalytics : public Component {
 public:
  // Where runs come from, for the "item_source" parameter ("song_list"; the simulator says so).
  static inline std::string itemSource = "song_list";
  // A recorded run played again (watched in the window, or headless) is nobody's new play: its
  // start says so in "item_source", and its moments that carry no "item_source" (game over,
  // revive, clear, a practice's) are not logged, so the counts of those stay the player's own.
  static constexpr const char* kReplaySource = "replay";
  static bool Replayed() { return itemSource == kReplaySource; }

  void Start() override;

 private:
  // `sourced`: the event carries "item_source", so a replay's is logged too.
  void Report(void (*log)(IEngagementAnalytics&), bool sourced);
  void FillRun(IEngagementAnalytics& engagement, RunState& run) const;
  Subscription<> started_, lost_, revived_, cleared_;
  double startedAt_ = -1;  // real seconds at the first tap
};

// While it lives, the runs played are replays; the source before it comes back after.
class ReplayedRunSource {
 public:
  ReplayedRunSource() : before_(std::exchange(RunAnalytics::itemSource, RunAnalytics::kReplaySource)) {}
  ~ReplayedRunSource() { RunAnalytics::itemSource = std::move(before_); }
  ReplayedRunSource(const ReplayedRunSource&) = delete;
  ReplayedRunSource& operator=(const ReplayedRunSource&) = delete;

 private:
  std::string before_;
};

// The dresser that puts RunAnalytics into every game scene.
void DressGameSceneForAnalytics(World& world, GameSceneContext& context);

// The simulator's first tap waits (on the wall clock, at most `seconds`) for the analytics
// suite's dependency check, so a simulated run does not lose its first events to the check.
void WaitForAnalyticsCheck(double seconds);

}  // namespace glyph

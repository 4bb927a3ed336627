// replay_run.cpp: playing a replay through the simulator, and recording a bot's run.
#include "game/app/replay_run.h"

#include "game/ads/network/ad_network_settings.h"

namespace glyph {

// The replay overwrites song, mode, seed, assist, ads and practice in the options passed in; what
// it does not set, such as the save name, stays the caller's. An ads value that does not parse is
// refused before a simulation is created.
Result<ReplayRunReport> PlayReplay(const Replay& replay, SimulateOptions options) {
  const auto ads = ParseAdOutcome(replay.ads);
  if (!ads) return MakeError("the replay's ads '" + replay.ads + "' are none this game knows");
  options.song = replay.song;
  options.mode = replay.mode;
  options.seed = replay.seed;
  options.assist = replay.assist;
  options.ads = *ads;
  options.fromStart = false;
  options.record = false;
  options.replay = &replay;
  // Cleared first, so a replay without practice does not inherit the caller's practice settings.
  options.practice.reset();
  if (replay.practice) {
    options.practice = PracticeSettings{replay.practice->from, replay.practice->speed, replay.practice->to,
                                        replay.practice->loop, replay.practice->passes};
  }
  options.maxSeconds = 1e12;  // the recording's frames end the run
  auto sim = RunSimulation::Create(options);
  if (!sim) return sim.error();
  (*sim)->RunToEnd();
  return ReplayRunReport{(*sim)->Report(), (*sim)->AdAnswersDifferAt()};
}

Result<Replay> RecordRun(SimulateOptions options) {
  options.record = true;
  // A replay left in the options would put its recorded input in the bot's place.
  options.replay = nullptr;
  auto sim = RunSimulation::Create(options);
  if (!sim) return sim.error();
  (*sim)->RunToEnd();
  return (*sim)->Recorded();
}

}  // namespace glyph

// replay_run.h: a recorded run played again headless, with the song, mode, seed and settings it
// was recorded with; the same simulator as a bot's run, the recorded input in the bot's place.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/result.h"
#include "game/app/simulator.h"
#include "game/replay/replay.h"

namespace glyph {

struct ReplayRunReport {
  SimulationReport report;
  // The first frame where the ad services answered otherwise than in the recording (nothing when
  // they agreed throughout): from there on the run is not the one recorded.
  std::optional<int64_t> adsDifferAt;
};

// `base` gives where the run keeps its save and songs (saveName, songCache, audio); the rest comes
// from the replay. A replay of another level or an unknown song is refused with the reason.
Result<ReplayRunReport> PlayReplay(const Replay& replay, SimulateOptions base = {});

// A bot's run, recorded.
Result<Replay> RecordRun(SimulateOptions options);

}  // namespace glyph

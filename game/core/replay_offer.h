// replay_offer.h: the kept runs a screen offers to watch again (the result, a song's card). The
// app keeps the replays and plays them; it fills these in, and the screens only ask through them,
// so no room below the app needs to know where replays live.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/core/vocabulary.h"

namespace glyph {

enum class KeptRun { Last, Best };

struct ReplayOffer {
  // Whether the song and mode have a kept run of that kind (false while the app offers none).
  static inline std::function<bool(const std::string& song, LEVEL_OBSTACLES mode, KeptRun which)> has;
  // Plays that run in the window, then goes to `returnScene` (empty: stays on the watched run's end).
  static inline std::function<void(const std::string& song, LEVEL_OBSTACLES mode, KeptRun which,
                                   const std::string& returnScene)> watch;
  // Raised by one each time a run is kept: a screen showing the offer asks again.
  static inline uint64_t kept = 0;

  static bool Has(const std::string& song, LEVEL_OBSTACLES mode, KeptRun which) { return has && has(song, mode, which); }
  static void Watch(const std::string& song, LEVEL_OBSTACLES mode, KeptRun which, const std::string& returnScene) {
    if (watch) watch(song, mode, which, returnScene);
  }
};

}  // namespace glyph

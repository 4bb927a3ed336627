// beat_pulse.cpp: the last beat before now, an exponential fall after it, onto every enabled road
// piece.
#include "game/road/beat_pulse.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/time.h"
#include "engine/world.h"
#include "game/road/road_renderer.h"

namespace glyph {

float BeatPulse::LevelAt(double songSeconds) const {
  auto after = std::upper_bound(beats.begin(), beats.end(), songSeconds);
  if (after == beats.begin()) return 0;
  const double since = songSeconds - *(after - 1);
  return static_cast<float>(std::exp(-since / std::max(1e-3f, decay)));
}

double BeatPulse::SongSeconds() {
  // The song's source is looked for once (and again only when it is gone), not every frame it is
  // silent: the search walks every object of the level. A playing song clock is preferred.
  if (!song_) {
    for (AudioSource* s : world().FindObjectsOfType<AudioSource>()) {
      if (!s->isSongClock) continue;
      if (!song_ || s->isPlaying()) song_ = Ref<AudioSource>(s);
      if (s->isPlaying()) break;
    }
  }
  AudioSource* song = song_.get();
  if (!song || !song->isSongClock || !song->isPlaying()) {
    estimate_ = -1;
    return -1;
  }
  // The mixer reports its position a device block at a time; between blocks the frame's time
  // (which follows the song while it plays) carries the estimate smoothly.
  const double heard = song->time();
  estimate_ = estimate_ < 0 ? heard : estimate_ + Time::deltaTime();
  if (std::fabs(estimate_ - heard) > 0.05) estimate_ = heard;
  return estimate_;
}

void BeatPulse::LateUpdate() {
  const double now = SongSeconds();
  level_ = now < 0 ? 0.0f : LevelAt(now);
  for (RoadRenderer* road : RoadRenderer::Live())
    if (&road->world() == &world()) road->beat = level_;
}

}  // namespace glyph

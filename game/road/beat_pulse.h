// beat_pulse.h: the music made visible: on every beat of the song the road's edge lines and the
// ground's grid light up and settle again. The beats come from the song's MIDI tempo map and the
// moment from the playing song itself (the song clock's source), so the pulse stays in step with
// what is heard, through pauses, revives and the audio offset.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

namespace glyph {

class AudioSource;

class BeatPulse : public Component {
 public:
  std::vector<double> beats;  // seconds of the song, ascending
  float decay = 0.16f;        // seconds for the light to fall to a third

  // 0..1: how lit the road is `songSeconds` into the song (1 on a beat, falling after it).
  float LevelAt(double songSeconds) const;
  float level() const { return level_; }

  void LateUpdate() override;

 private:
  double SongSeconds();
  Ref<AudioSource> song_;
  double estimate_ = -1;
  float level_ = 0;
};

}  // namespace glyph

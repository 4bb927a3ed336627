// song_playback.h: where a song is played. A song's clip goes on the scene's audio source, starts
// at the player's audio offset, pauses and resumes with the run, and its playback is the run's
// clock. The level generator's play and pause handlers call in here; a looping track (the
// tutorial's) plays the same way but is no clock.
#pragma once
#include <memory>
#include <optional>

#include "engine/audio.h"

namespace glyph {

// When a cued song starts: `from` seconds into the clip, `delay` seconds of game time from now.
struct SongStart {
  double from = 0;
  float delay = 0;
};

// A view of one song on one audio source; it keeps no state of its own, so it may be made afresh
// for every call from whoever holds the source and the clip.
class SongPlayback {
 public:
  SongPlayback(AudioSource* source, std::shared_ptr<AudioClip> clip, bool loop)
      : source_(source), clip_(std::move(clip)), loop_(loop) {}

  bool hasSource() const { return source_ != nullptr; }
  bool hasClip() const { return clip_ != nullptr; }

  // Hands the clip to the source (looping or not; a song that does not loop drives the frame
  // time) and says when to start it. A player who hears the music `audioOffset` seconds late meets
  // each note that much later on the song's clock: the song starts that far in, or, for a negative
  // offset, that much later, so the road and z = speed x note time stay as they are. A looping
  // track is not a clock and starts at once from its beginning. Without a source: nothing.
  SongStart Cue(double audioOffset) const;
  // Plays the cued clip from its beginning, then moves `from` seconds in; nothing without a source.
  void StartAt(double from) const;
  void Pause() const;
  void Resume() const;  // where it was paused
  // Moves the playing (or paused) clip to `seconds`; the song clock counts on from there.
  void MoveTo(double seconds) const;

  // Seconds of the song played, while there is a source and a clip (else the run keeps its own time).
  std::optional<double> Clock() const;
  double Length() const;  // the clip's seconds; 0 without one

 private:
  AudioSource* source_;
  std::shared_ptr<AudioClip> clip_;
  bool loop_;
};

}  // namespace glyph

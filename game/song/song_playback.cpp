// song_playback.cpp: cueing, starting, pausing and resuming a song on its audio source.
#include "game/song/song_playback.h"

namespace glyph {

SongStart SongPlayback::Cue(double audioOffset) const {
  if (!source_) return {};
  source_->clip = clip_;
  source_->loop = loop_;
  // A looping clip is never the song clock, and the next line ignores its offset.
  source_->isSongClock = !loop_;
  const double offset = loop_ ? 0.0 : audioOffset;
  // A negative offset can't be a position in the clip, so it becomes a positive second value:
  // -0.25 gives {0, 0.25}, while 0.25 gives {0.25, 0}.
  if (offset < 0) return {0.0, static_cast<float>(-offset)};
  return {offset, 0.0f};
}

void SongPlayback::StartAt(double from) const {
  if (!source_) return;
  source_->Play();
  // The seek follows Play; zero or a negative start skips it.
  if (from > 0) source_->SetTime(from);
}

void SongPlayback::Pause() const {
  if (source_) source_->Pause();
}

void SongPlayback::Resume() const {
  if (source_) source_->UnPause();
}

void SongPlayback::MoveTo(double seconds) const {
  if (source_) source_->SetTime(seconds);
}

// Empty without a source or clip, which keeps that apart from a time of 0.
std::optional<double> SongPlayback::Clock() const {
  if (!source_ || !clip_) return std::nullopt;
  return source_->time();
}

double SongPlayback::Length() const { return clip_ ? clip_->length() : 0.0; }

}  // namespace glyph

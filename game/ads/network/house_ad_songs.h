// house_ad_songs.h: what the house ads promote: our own songs, in turn, with a few seconds of
// each one's music taken from the song cache (never rendered for an ad: a song not yet cached
// is promoted silently).
#pragma once
#include <memory>
#include <string>

namespace glyph {

class AudioClip;

struct HouseAdSong {
  std::string key;
  std::string title;
};

// The next song to promote; `rotation` counts the ads shown so far.
HouseAdSong NextHouseAdSong(int& rotation);

// `seconds` of the song's music from a third of the way in, or null when none is at hand (the
// song's clip is not loaded and its cache file is missing or bad). Kept once made.
std::shared_ptr<AudioClip> HouseAdMusic(const std::string& songKey, double seconds);

}  // namespace glyph

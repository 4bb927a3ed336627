// house_ad_songs.h: what the house ads promote: our own songs, drawn in turn from the others than
// the one the player is on, with a few seconds of each one's music taken from the song cache
// (never rendered for an ad: a song not yet cached is promoted silently).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace glyph {

class AudioClip;

struct HouseAdSong {
  std::string key;
  std::string title;
};

struct SongEntry;

// The song to promote among `songs` for the draw `draw`: never `playing` (the song the player is
// on) and not `last` (the one promoted before) while another is left; any song when only those
// two are.
HouseAdSong PickHouseAdSong(const std::vector<SongEntry>& songs, std::string_view playing, std::string_view last,
                            uint32_t draw);

// `seconds` of the song's music from a third of the way in, or null when none is at hand (the
// song's clip is not loaded and its cache file is missing or bad). Kept once made.
std::shared_ptr<AudioClip> HouseAdMusic(const std::string& songKey, double seconds);

}  // namespace glyph

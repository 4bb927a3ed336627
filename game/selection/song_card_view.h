// song_card_view.h: one song's card on the selection screen, built from what the screen lists of
// it: the disc, title, artist, difficulty tag, status, stars, the play or lock icon and the price.
#pragma once
#include <cstddef>

#include "engine/math.h"

namespace glyph {

class CardList;
class LevelButton;
class Transform;
class World;
struct SongCard;

inline constexpr Vec2 kSongCardSize{700, 94};
inline constexpr Vec2 kUprightSongCardSize{448, 94};  // on a phone held upright

// The card's status line (a preview loading, an own song being prepared, why it cannot be played):
// its place on the card and how many characters it holds. Beside the difficulty tag; or, on the
// card of a file that cannot be played (no tag, no stars), from the title's left edge to the icon.
struct CardStatusPlace {
  Vec2 centre;
  Vec2 size;
  size_t chars;
};
inline constexpr CardStatusPlace kStatusBesideTag{{5, -22}, {290, 22}, 38};
inline constexpr CardStatusPlace kStatusWholeLine{{6, -22}, {512, 22}, 66};
// On the narrower card of a phone held upright: between the tag and the stars, cut with "…".
inline constexpr CardStatusPlace kUprightStatusBesideTag{{16, -22}, {120, 22}, 38};
inline constexpr CardStatusPlace kUprightStatusWholeLine{{-2, -22}, {292, 22}, 66};

// The card of `song`, the `index`th of the list; a press that dragged `list` is no tap on it.
LevelButton* BuildSongCard(World& w, Transform* parent, const SongCard& song, int index, CardList* list);

}  // namespace glyph

// song_card_view.h: one song's card on the selection screen, built from what the screen lists of
// it: the disc, title, artist, difficulty tag, status, stars, the play or lock icon and the price.
#pragma once
#include "engine/math.h"

namespace glyph {

class CardList;
class LevelButton;
class Transform;
class World;
struct SongCard;

inline constexpr Vec2 kSongCardSize{700, 94};

// The card of `song`, the `index`th of the list; a press that dragged `list` is no tap on it.
LevelButton* BuildSongCard(World& w, Transform* parent, const SongCard& song, int index, CardList* list);

}  // namespace glyph

// song_card_view.cpp: a song's card: its parts, where they sit, and the sprites its states show.
#include "game/selection/song_card_view.h"

#include <filesystem>
#include <string>

#include "engine/folders.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/display/display_player_rank.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"
#include "game/display/ui_motion.h"
#include "game/pictures/hud_sprites.h"
#include "game/road/rotation.h"
#include "game/selection/card_list.h"
#include "game/selection/level_button.h"
#include "game/selection/selection_sprites.h"
#include "game/selection/song_catalogue.h"

namespace glyph {
namespace {

using C = HudColors;
// Builds one song card as a tree of UI nodes and returns the LevelButton whose fields point at
// them. BuildSongCard first copies the song's data and the sprite names for each state into the
// button, then creates the parts at their wide-screen places, and last gives the parts a second
// place for a phone held upright. The three difficulty tags, the stars and the price are made
// whatever the song's state; this code does not choose among them. Positions are offsets from the
// card's centre.
constexpr Vec2 kCenter{0.5f, 0.5f};

// A value outside the three cases leaves the switch and gets the dim colour.
Color DifficultyColor(DIFFICULTY_TAG d) {
  switch (d) {
    case DIFFICULTY_TAG::EASY: return C::Green;
    case DIFFICULTY_TAG::MEDIUM: return C::Orange;
    case DIFFICULTY_TAG::HARD: return C::Red;
  }
  return C::Dim;
}

// A card's three tags share one place, so they cover each other if more than one is active. On the
// wide card the pill spans x = -250 to -146, starting at the title's left edge. The upright place
// is set here too, which is why BuildSongCard does not list the tags among its own.
GameObject* DifficultyTag(World& w, Transform* card, DIFFICULTY_TAG d) {
  GameObject* pill = UiNode(w, card, std::string(ToString(d)) + "_TAG", kCenter, {-198, -22}, {104, 24});
  AddImage(*pill, kHudPill, DifficultyColor(d));
  Label(w, &pill->transform(), "Text", std::string(ToString(d)), kCenter, {0, 0}, {104, 24}, 14, C::Card, true);
  PlaceUpright(*pill, {kCenter, {-104, -22}, {92, 24}});
  return pill;
}

}  // namespace

// `index` counts from 0 and serves only the node's name, so index 0 makes "Card1". The card is
// created at the top centre of `parent` with no offset, so its place in the list is not set here.
LevelButton* BuildSongCard(World& w, Transform* parent, const SongCard& song, int index, CardList* list) {
  GameObject* card = UiNode(w, parent, "Card" + std::to_string(index + 1), {0.5f, 1}, {0, 0}, kSongCardSize);
  auto* b = card->AddComponent<LevelButton>();
  b->MyButtonImage = AddImage(*card, kCardSprite, Color::White(), true);
  b->ThisButton = card->AddComponent<Button>();
  b->ThisButton->targetGraphic = b->MyButtonImage;
  // The handler keeps both raw pointers, so `list` must not be null and must live as long as the
  // card can be pressed.
  b->ThisButton->onClick.Add([b, list] {
    if (!list->dragged()) b->OnIconPress();
  });
  Transform* c = &card->transform();

  b->level_id = song.key;
  b->song_name = song.title;
  b->artist_name = song.artist;
  // `entry` is null for a file that cannot be played, so each read through it is guarded. Such a
  // card keeps an empty scene name and gets no preview path.
  b->scene_name = song.entry ? song.entry->scene : std::string();
  b->unlock_price = song.price;
  // Taken from the table's lock, not from `song.status`, so it stays true for a video song after
  // the save has unlocked it.
  b->isUnlockedByVideo = song.entry && song.entry->lock == LEVEL_BUTTON_STATUS::VIDEO_LOCKED;
  b->Difficulty = song.difficulty;
  // With no entry, or an entry that names no music, the card's own key stands in.
  b->song_file = song.entry && !song.entry->music.empty() ? song.entry->music : song.key;  // a song's cards share one preview
  b->own_song = song.own.has_value();
  b->unreadable = song.error;
  if (song.entry) {
    std::filesystem::path midi = song.entry->midiFile;
    // An own song's path is used as it stands; a built-in song's is joined to the streaming assets
    // folder.
    b->preview_song = b->own_song ? midi : Folders::StreamingAssetsPath() / midi;
  }
  b->SelectedSprite = {kCardSelectedSprite};
  b->UnSelectedSprtite = {kCardSprite};
  b->SelectedPlaySprite = {kPlaySelectedSprite};
  b->UnSelectedPlaySprite = {kPlaySprite};
  b->SelectedDiscSprite = {kDiscSelectedSprite};
  b->UnSelectedDiscSprite = {kDiscSprite};
  b->Btn_Locked_Currency = {kLockCoinSprite};
  b->Btn_Locked_Currency_Selected = {kLockCoinSelectedSprite};
  b->Btn_Locked_Video = {kLockVideoSprite};
  b->Btn_Locked_Video_Selected = {kLockVideoSelectedSprite};

  b->Disc = UiNode(w, c, "Disc", kCenter, {-300, 0}, {74, 74});
  b->DiscImage = AddImage(*b->Disc, kDiscSprite, Color::White());
  auto* spin = b->Disc->AddComponent<Rotation>();
  spin->zAxis = true;
  spin->speed = -120;
  // The title spans x = -250 to 270 and the icon begins at 276, which leaves a gap of 6.
  b->SongNameText = Label(w, c, "Title", song.title, kCenter, {10, 14}, {520, 36}, 24, C::Ink, true, TextAnchor::MiddleLeft);
  b->SongNameText->horizontalOverflow = TextOverflow::Ellipsis;  // a wide title stops short of the play icon
  b->ArtistNameText = Label(w, c, "Artist", song.artist, kCenter, {-70, -22}, {140, 24}, 16, C::Dim, false,
                            TextAnchor::MiddleLeft);
  b->EASY_TAG = DifficultyTag(w, c, DIFFICULTY_TAG::EASY);
  b->MEDIUM_TAG = DifficultyTag(w, c, DIFFICULTY_TAG::MEDIUM);
  b->HARD_TAG = DifficultyTag(w, c, DIFFICULTY_TAG::HARD);
  // Runs from x = -140, just past the tag, to 150, where the star row begins. The artist's name
  // starts at the same x, so the two lines share that space. The text starts empty.
  b->StatusText = Label(w, c, "Status", "", kCenter, kStatusBesideTag.centre, kStatusBesideTag.size, 14, C::Gold, false,
                        TextAnchor::MiddleLeft);

  GameObject* starRow = UiNode(w, c, "Stars", kCenter, {210, -20}, {120, 30});
  b->Stars_manager = starRow->AddComponent<DisplayLevelStars>();
  for (int s = 0; s < 3; ++s) {
    // The slots sit at x = -36, 0 and 36, so the stars are stored from left to right.
    GameObject* slot = UiNode(w, &starRow->transform(), "StarSlot", kCenter, {-36.0f + 36.0f * s, 0}, {28, 28});
    AddImage(*slot, kHudStarSlot, {1, 1, 1, 0.3f});
    GameObject* star = UiNode(w, &slot->transform(), "Star", kCenter, {0, 0}, {28, 28});
    AddImage(*star, kHudStar, C::Gold);
    // Only the star goes into the list, not its slot: hiding a star leaves the faint slot behind
    // it visible.
    b->Stars_manager->Stars.push_back(star);
  }
  GameObject* icon = UiNode(w, c, "Icon", kCenter, {305, 9}, {58, 58});
  b->Icon = AddImage(*icon, song.error.empty() ? kPlaySprite : kUnreadableSprite, Color::White());
  // The pill's top edge, -31 + 11 = -20, meets the icon's bottom edge, 9 - 29 = -20, so the two
  // touch without overlapping.
  b->Price = UiNode(w, c, "Price", kCenter, {305, -31}, {76, 22});  // clear of the selected card's rim
  AddImage(*b->Price, kHudPill, C::Gold);
  b->PriceText = Label(w, &b->Price->transform(), "Text", std::to_string(song.price), kCenter, {0, 0}, {76, 22}, 15,
                       C::Card, true);
  // The moment a purchase or a video unlocks the song, over the card's right end.
  b->UnlockedFlash = Hidden(UiNode(w, c, "Unlocked", kCenter, {230, 0}, {200, 44}));
  AddImage(*b->UnlockedFlash, kHudPill, C::Green);
  Label(w, &b->UnlockedFlash->transform(), "Text", "UNLOCKED!", kCenter, {0, 0}, {200, 44}, 20, C::Card, true);
  b->UnlockedFlash->AddComponent<PopIn>()->from = 1.6f;
  // Upright, the card is the phone's width: the same parts, closer together.
  PlaceUpright(*card, {{0.5f, 1}, {}, kUprightSongCardSize, {0.5f, 0.5f}, 0, 0, false});
  // The upright card is 448 wide, so its parts must stay within x = -224 to 224: the disc's left
  // edge is at -215 and the icon's right edge at 214.
  PlaceUpright(*b->Disc, {kCenter, {-184, 0}, {62, 62}});
  PlaceUpright(*b->SongNameText->gameObject(), {kCenter, {-2, 14}, {284, 36}});
  PlaceUpright(*b->ArtistNameText->gameObject(), {kCenter, {6, -22}, {100, 24}});
  PlaceUpright(*starRow, {kCenter, {112, -20}, {120, 30}, {0.5f, 0.5f}, 0, 0.7f});
  PlaceUpright(*icon, {kCenter, {190, 9}, {48, 48}});
  PlaceUpright(*b->Price, {kCenter, {186, -31}, {72, 22}});
  PlaceUpright(*b->UnlockedFlash, {kCenter, {110, 0}, {200, 44}});
  if (!song.error.empty()) {  // an unreadable file keeps its mark instead of the play icon
    // Both looks are replaced, so applying either the selected or the plain sprite still shows the
    // mark.
    b->SelectedPlaySprite = b->UnSelectedPlaySprite = {kUnreadableSprite};
  }
  return b;
}

}  // namespace glyph

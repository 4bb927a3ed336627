// selection_sprites.h: the selection screen's pictures, drawn in code: the song card in its two
// looks, the record disc, the play icon and the two lock icons (coins, video), each plain and
// selected, and the mode cards of the carousel.
#pragma once

namespace glyph {

void RegisterSelectionSprites();  // idempotent

inline constexpr const char* kCardSprite = "selection/card";
inline constexpr const char* kCardSelectedSprite = "selection/card_selected";
inline constexpr const char* kPlaySprite = "selection/play";
inline constexpr const char* kPlaySelectedSprite = "selection/play_selected";
inline constexpr const char* kDiscSprite = "selection/disc";
inline constexpr const char* kDiscSelectedSprite = "selection/disc_selected";
inline constexpr const char* kLockCoinSprite = "selection/lock_coin";
inline constexpr const char* kLockCoinSelectedSprite = "selection/lock_coin_selected";
inline constexpr const char* kLockVideoSprite = "selection/lock_video";
inline constexpr const char* kLockVideoSelectedSprite = "selection/lock_video_selected";
inline constexpr const char* kModePanelSprite = "selection/mode_panel";      // a glyph gate
inline constexpr const char* kModePatternSprite = "selection/mode_pattern";  // a gate of dots
inline constexpr const char* kUnreadableSprite = "selection/unreadable";

}  // namespace glyph

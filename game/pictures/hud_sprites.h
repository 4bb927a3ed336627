// hud_sprites.h: the pictures of the run's displays, drawn in code: hearts, stars, rings, panels,
// icons and the praise prompts (the coin is coin_painter.h's). Restyle the HUD here.
#pragma once
#include <string>
#include <vector>

#include "engine/math.h"

namespace glyph {

// Registers the painters with the sprite store (idempotent).
void RegisterHudSprites();

inline constexpr const char* kHudFlat = "ui/flat";            // a plain rectangle
inline constexpr const char* kHudPanel = "ui/panel";          // a rounded card
inline constexpr const char* kHudPill = "ui/pill";            // fully rounded ends
inline constexpr const char* kHudHeart = "ui/heart";
inline constexpr const char* kHudHeartGlow = "ui/heart_glow";  // a soft halo around a heart
inline constexpr const char* kHudHeartSlot = "ui/heart_slot";  // the outline of a lost heart
inline constexpr const char* kHudStar = "ui/star";
inline constexpr const char* kHudStarSlot = "ui/star_slot";
inline constexpr const char* kHudCoin = "ui/coin";            // the coin painter (coin_painter.h); show it untinted
inline constexpr const char* kHudPause = "ui/pause";
inline constexpr const char* kHudPlay = "ui/play";
inline constexpr const char* kHudRing = "ui/ring";
inline constexpr const char* kHudDisc = "ui/disc";
inline constexpr const char* kHudFlag = "ui/flag";
inline constexpr const char* kHudShade = "ui/shade";          // darkens toward the bottom edge
inline constexpr const char* kHudShadeTop = "ui/shade_top";   // darkens toward the top edge

// The praise prompts' pictures, one word on a burst each.
const std::vector<std::string>& PraiseSprites();

// The game's palette.
struct HudColors {
  static constexpr Color Ink{0.97f, 0.98f, 1.0f, 1};
  static constexpr Color Dim{0.62f, 0.68f, 0.82f, 1};
  static constexpr Color Card{0.07f, 0.08f, 0.16f, 0.98f};
  static constexpr Color Glass{0.05f, 0.06f, 0.13f, 0.55f};
  static constexpr Color Cyan{0.21f, 0.88f, 1.0f, 1};
  static constexpr Color Pink{1.0f, 0.31f, 0.60f, 1};
  static constexpr Color Gold{1.0f, 0.79f, 0.24f, 1};
  static constexpr Color Green{0.29f, 0.89f, 0.48f, 1};
  static constexpr Color Orange{1.0f, 0.58f, 0.20f, 1};
  static constexpr Color Red{1.0f, 0.35f, 0.35f, 1};
};

}  // namespace glyph

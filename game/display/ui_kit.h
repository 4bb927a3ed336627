// ui_kit.h: small builders for the displays' canvas elements: anchored nodes, images, labels and
// buttons in canvas units (1280 × 720 reference, y up).
#pragma once
#include <string>

#include "engine/math.h"
#include "engine/ui.h"

namespace glyph {

class World;

// Canvas units along a phone's short side (upright or sideways): a 60-unit button is then about
// 49 CSS pixels on a phone 390 pixels across, above the 44 a finger needs.
inline constexpr float kPhoneShortSide = 480;
// The game's canvas on `node`: the 1280 × 720 reference, and the phone's rule on a compact screen.
Canvas* GameCanvas(GameObject& node, int sortingOrder = 0);

// A node anchored at `anchor` of its parent (fractions), its pivot at `pos` from there.
GameObject* UiNode(World& world, Transform* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   Vec2 pivot = {0.5f, 0.5f});
// A node covering its parent.
GameObject* UiStretch(World& world, Transform* parent, const std::string& name);
// A node spanning its parent's width along one edge: top (edgeY 1) or bottom (edgeY 0).
GameObject* UiBand(World& world, Transform* parent, const std::string& name, float edgeY, float height);

Image* AddImage(GameObject& node, const std::string& sprite, Color color, bool raycast = false);
Text* AddText(GameObject& node, const std::string& text, float fontSize, Color color,
              TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
// A label node in one call.
Text* Label(World& world, Transform* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
            Vec2 size, float fontSize, Color color, bool bold = false, TextAnchor alignment = TextAnchor::MiddleCenter);
// The screens' shared pieces. Hidden: the node, deactivated (shown later by whoever owns it).
// Card: a rounded panel centred in its parent, with a thin rim along its top edge; the panel takes
// the pointer. Dim: a dark layer over the whole parent that takes the pointer, so nothing behind a
// panel or dialog is pressed.
inline constexpr Color kDimLayer{0.03f, 0.03f, 0.08f, 0.74f};
GameObject* Hidden(GameObject* node);
GameObject* Card(World& world, Transform* parent, Vec2 size);
GameObject* Dim(World& world, Transform* parent);

// A flat screen (splash, loading, calibration, notices, the developer samples): the main camera
// over a plain backdrop, then one canvas named `canvasName`, which is returned.
inline constexpr unsigned kScreenBackdrop = 0x07081a;
GameObject* FlatScreen(World& world, const std::string& canvasName, unsigned backdropRgb = kScreenBackdrop);

// A pill button with a caption (and an optional icon left of it).
Button* PillButton(World& world, Transform* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                   Vec2 pos, Vec2 size, Color fill, const std::string& icon = "");

}  // namespace glyph

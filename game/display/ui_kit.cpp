// ui_kit.cpp: the element builders.
#include "game/display/ui_kit.h"

#include <algorithm>

#include "engine/render.h"
#include "engine/world.h"
#include "game/pictures/hud_sprites.h"

namespace glyph {

// Assembles canvas elements from a few primitives: UiNode, UiStretch and UiBand create an object
// with a RectTransform, AddImage and AddText put a graphic on it, and Label, Card, Dim and
// PillButton combine the two steps. The builders return a pointer to the object or component so
// that the caller can go on adjusting it. Only the card's panel, the dim layer and the pill's body
// ask for the pointer here; rims, icons and texts leave it to what lies beneath.
GameObject* Hidden(GameObject* node) {
  node->SetActive(false);
  return node;
}

GameObject* Card(World& world, Transform* parent, Vec2 size) {
  GameObject* card = UiNode(world, parent, "Card", {0.5f, 0.5f}, {0, 0}, size);
  AddImage(*card, kHudPanel, HudColors::Card, true);
  // The rim is shortened by 1.2 corners at each end to keep it on the straight part of the top
  // edge. A 600 × 680 card has a corner of 84 and a rim 398.4 wide.
  const float corner = std::min(size.x, size.y) * 0.14f;
  GameObject* rim = UiNode(world, &card->transform(), "Rim", {0.5f, 1}, {0, -9}, {size.x - 2.4f * corner, 4});
  AddImage(*rim, kHudPill, {HudColors::Cyan.r, HudColors::Cyan.g, HudColors::Cyan.b, 0.55f});
  return card;
}

Canvas* GameCanvas(GameObject& node, int sortingOrder) {
  auto* canvas = node.AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->compactShortSide = kPhoneShortSide;
  return canvas;
}

GameObject* FlatScreen(World& world, const std::string& canvasName, unsigned backdropRgb) {
  GameObject* camera = world.CreateObject("Main Camera");
  camera->tag = "MainCamera";
  camera->AddComponent<Camera>()->backgroundColor = Color::FromHex(backdropRgb);
  GameObject* canvas = world.CreateObject(canvasName);
  GameCanvas(*canvas);
  return canvas;
}

GameObject* Dim(World& world, Transform* parent) {
  GameObject* dim = UiStretch(world, parent, "Dim");
  AddImage(*dim, kHudFlat, kDimLayer, true);  // takes the pointer so nothing behind is pressed
  return dim;
}

GameObject* UiNode(World& world, Transform* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   Vec2 pivot) {
  GameObject* o = world.CreateObject(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  // With both anchors on one point the parent's size adds nothing, so sizeDelta is the node's
  // actual size.
  rect->anchorMin = rect->anchorMax = anchor;
  rect->anchoredPosition = pos;
  rect->sizeDelta = size;
  rect->pivot = pivot;
  return o;
}

GameObject* UiStretch(World& world, Transform* parent, const std::string& name) {
  GameObject* o = world.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Stretch();
  return o;
}

GameObject* UiBand(World& world, Transform* parent, const std::string& name, float edgeY, float height) {
  GameObject* o = world.CreateObject(name, parent);
  auto* rect = o->AddComponent<RectTransform>();
  rect->anchorMin = {0, edgeY};
  rect->anchorMax = {1, edgeY};
  // The pivot lies on the same edge as the anchors, so the band grows inward: down from the top
  // for edgeY 1, up from the bottom for edgeY 0. The zero width below adds nothing to the span
  // between the anchors, which is the parent's full width.
  rect->pivot = {0.5f, edgeY};
  rect->sizeDelta = {0, height};
  return o;
}

Image* AddImage(GameObject& node, const std::string& sprite, Color color, bool raycast) {
  auto* image = node.AddComponent<Image>();
  image->sprite = Sprite{sprite};
  image->color = color;
  image->raycastTarget = raycast;
  return image;
}

Text* AddText(GameObject& node, const std::string& text, float fontSize, Color color, TextAnchor alignment, bool bold) {
  auto* t = node.AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  t->bold = bold;
  // A caption must not take the pointer, or it would cover the pill it lies on.
  t->raycastTarget = false;
  return t;
}

Text* Label(World& world, Transform* parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos,
            Vec2 size, float fontSize, Color color, bool bold, TextAnchor alignment) {
  GameObject* o = UiNode(world, parent, name, anchor, pos, size);
  return AddText(*o, text, fontSize, color, alignment, bold);
}

Button* PillButton(World& world, Transform* parent, const std::string& name, const std::string& caption, Vec2 anchor,
                   Vec2 pos, Vec2 size, Color fill, const std::string& icon) {
  GameObject* o = UiNode(world, parent, name, anchor, pos, size);
  Image* body = AddImage(*o, kHudPill, fill, true);
  auto* button = o->AddComponent<Button>();
  button->targetGraphic = body;
  const float iconSize = size.y * 0.62f;
  float textShift = 0;
  if (!icon.empty()) {
    // The icon sits near the left end and the caption moves right to make room. On a 200 × 50 pill
    // the icon is 31 wide with its centre at -100 + 31 = -69, and the caption shifts by 13.95.
    // Both follow from the height, so a long caption on a narrow pill can still reach the icon.
    textShift = iconSize * 0.45f;
    GameObject* glyph = UiNode(world, &o->transform(), "Icon", {0.5f, 0.5f}, {-size.x * 0.5f + size.y * 0.62f, 0}, {iconSize, iconSize});
    AddImage(*glyph, icon, HudColors::Ink);
  }
  Label(world, &o->transform(), "Caption", caption, {0.5f, 0.5f}, {textShift, 0}, size, size.y * 0.42f, HudColors::Ink, true);
  return button;
}

}  // namespace glyph

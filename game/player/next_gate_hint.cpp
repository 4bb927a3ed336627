// next_gate_hint.cpp: follow the nearest gate, show its picture.
#include "game/player/next_gate_hint.h"

#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/vocabulary.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"

namespace glyph {

void NextGateHint::LateUpdate() {
  if (!player_) player_ = Ref<GameObject>(world().FindWithTag(kTagPlayer));
  GameObject* player = player_.get();
  const auto next = player ? gates_.From(world(), player->transform().position().z, 1) : std::vector<GameObject*>{};
  SpriteRenderer* shape = next.empty() ? nullptr : GateShapeRenderer(*next.front());
  gate_ = Ref<GameObject>(shape ? next.front() : nullptr);
  const bool show = shape != nullptr;
  if (card && card->activeSelf() != show) card->SetActive(show);
  if (show && picture) picture->sprite = shape->sprite;
}

NextGateHint* AddNextGateHint(GameObject& panel, float panelSide) {
  World& world = panel.world();
  const float side = panelSide * 0.26f;
  // Above the panel's upper left corner, clear of the dots and their strokes.
  GameObject* card = UiNode(world, &panel.transform(), "NextGate", {0, 1}, {0, 8}, {side * 1.9f, side}, {0, 0});
  Image* back = AddImage(*card, kHudPill, {0.02f, 0.02f, 0.08f, 0.7f});
  back->raycastTarget = false;
  Text* caption = Label(world, &card->transform(), "Caption", "NEXT", {0, 0.5f}, {side * 0.5f, 0}, {side * 0.9f, side},
                        side * 0.26f, HudColors::Dim, true);
  caption->raycastTarget = false;
  GameObject* shape = UiNode(world, &card->transform(), "Shape", {1, 0.5f}, {-side * 0.55f, 0}, {side * 0.86f, side * 0.86f});
  auto* hint = panel.AddComponent<NextGateHint>();
  hint->picture = AddImage(*shape, "", HudColors::Ink);
  hint->picture->raycastTarget = false;
  hint->card = card;
  card->SetActive(false);
  return hint;
}

}  // namespace glyph

// next_gate_hint.cpp: follow the nearest gate, show its picture, and with the assist its pattern
// on the dots.
#include "game/player/next_gate_hint.h"

#include <string>

#include "engine/render.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/player_options.h"
#include "game/display/ui_kit.h"
#include "game/obstacles/enemy_tag.h"
#include "game/pictures/hud_sprites.h"
#include "game/pictures/shape_glyphs.h"
#include "game/core/run_state.h"

namespace glyph {
namespace {
// The drawn line's colour, faint: a suggestion under the player's own stroke, not a second one.
constexpr Color kAssistTint{0.35f, 0.95f, 1, 0.5f};
constexpr float kAssistMarkScale = 1.45f;  // of a dot's side: the ring stands clear of the dot
}  // namespace

void NextGateHint::LateUpdate() {
  if (!player_) player_ = Ref<GameObject>(world().FindWithTag(kTagPlayer));
  GameObject* player = player_.get();
  const auto next = player ? gates_.From(world(), player->transform().position().z, 1) : std::vector<GameObject*>{};
  SpriteRenderer* shape = next.empty() ? nullptr : GateShapeRenderer(*next.front());
  gate_ = Ref<GameObject>(shape ? next.front() : nullptr);
  const bool show = shape != nullptr;
  if (card && card->activeSelf() != show) card->SetActive(show);
  if (show && picture) picture->sprite = shape->sprite;

  // A PATTERN gate shows its dots already: the assist adds nothing there.
  std::optional<SHAPE> assist;
  if (show && AssistHints() && !GateShowsPattern(*gate_.get())) {
    if (auto* tag = gate_.get()->GetComponent<EnemyTag>()) assist = tag->Shape;
  }
  MarkDots(assist);
  RunState* run = RunState::Instance;
  if (assist && run && run->GameStarted && !run->IS_GAME_CLEAR()) run->assisted = true;
}

void NextGateHint::MarkDots(std::optional<SHAPE> shape) {
  if (shape == assisting_) return;
  assisting_ = shape;
  const DotSet dots = shape ? PatternFor(*shape) : DotSet{};
  const int start = shape && !StrokeFor(*shape).empty() ? StrokeFor(*shape).front() : 0;
  for (int dot = 1; dot <= kGridDots; ++dot) {
    Image* mark = assistMarks[static_cast<size_t>(dot - 1)];
    if (!mark) continue;
    mark->sprite = Sprite{dot == start ? kAssistStartSprite : kAssistDotSprite};
    mark->SetEnabled(dots.count(dot) > 0);
  }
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

  // The assist's marks, one on each dot (so they sit where the dot sits).
  for (int dot = 1; dot <= kGridDots; ++dot) {
    Transform* d = panel.transform().Find("Dot" + std::to_string(dot));
    auto* dotRect = d ? d->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!dotRect) continue;
    const Vec2 size = dotRect->sizeDelta * kAssistMarkScale;
    GameObject* mark = UiNode(world, d, "Assist", {0.5f, 0.5f}, {0, 0}, size);
    Image* image = AddImage(*mark, kAssistDotSprite, kAssistTint);
    image->raycastTarget = false;
    image->SetEnabled(false);
    hint->assistMarks[static_cast<size_t>(dot - 1)] = image;
  }
  return hint;
}

}  // namespace glyph

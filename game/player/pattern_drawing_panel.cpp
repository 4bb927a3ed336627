// pattern_drawing_panel.cpp: the panel's objects and its "Correct" / "Incorrect" reaction.
#include "game/player/pattern_drawing_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animator.h"
#include "engine/line_renderer.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/player/drawing_controller.h"
#include "game/player/keyboard_drawing.h"
#include "game/player/next_gate_hint.h"
#include "game/core/patterns.h"
#include "game/player/point_number.h"
#include "game/pictures/cue_marks.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/pictures/shape_glyphs.h"

namespace glyph {
namespace {

// A dark backing under the dots: the bright kerb and lamps behind stay visible but do not
// compete with the dots and their labels.
constexpr Color kPlate{0.02f, 0.02f, 0.08f, 0.62f};
constexpr Color kLabel{1, 1, 1, 0.9f};
constexpr float kDimAlpha = 0.45f;

// The plate flashes the pass or miss colour (of the player's palette) and settles back over the
// reaction's length, while the mark over the dots (a tick or a cross) says the same in shape.
void AddReaction(Animator& animator, Image& plate, Image& mark, const std::string& name, bool pass) {
  Image* image = &plate;
  Image* sign = &mark;
  animator.AddState({name, 0.35f, false, [image, sign, pass](float t) {
                       float k = std::sin(3.14159265f * Clamp01(t));
                       const CuePalette palette = CurrentCueColours();
                       Color flash = pass ? palette.pass : palette.miss;
                       flash.a = 0.6f;
                       image->color = Color::Lerp(kPlate, flash, k);
                       sign->sprite = Sprite{CueMark(pass)};
                       Color c = pass ? palette.pass : palette.miss;
                       c.a = k;
                       sign->color = c;
                     }});
  animator.AddTransition({"", name, {{Animator::Condition::Mode::If, name, 0}}, false, 1});
  animator.AddTransition({name, "Idle", {{Animator::Condition::Mode::IfNot, name, 0}}, true, 1});
}

}  // namespace

DrawingController* BuildDrawingPanel(GameObject& panel, const DrawingPanelLayout& layout) {
  RegisterShapeGlyphs();
  World& world = panel.world();
  panel.name = panel.name.empty() || panel.name == "Object" ? "DrawingPanel" : panel.name;

  auto* rect = panel.GetComponent<RectTransform>();
  if (!rect) rect = panel.AddComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = layout.anchor;
  rect->pivot = layout.pivot;
  rect->anchoredPosition = layout.position;
  rect->sizeDelta = {layout.size, layout.size};
  // The plate takes the presses that begin on the panel, so their drags come to the controller.
  auto* plate = panel.AddComponent<Image>();
  plate->sprite = Sprite{kHudPanel};
  plate->color = kPlate;

  GameObject* lineObject = world.CreateObject("Line", &panel.transform());
  auto* lineRect = lineObject->AddComponent<RectTransform>();
  lineRect->Stretch();
  lineRect->pivot = layout.pivot;  // the line's points are in the panel's own space
  auto* line = lineObject->AddComponent<LineRenderer>();
  line->width = layout.size * 0.045f;
  line->color = {0.35f, 0.95f, 1, 0.9f};
  line->SetPositions({Vec2{0, 0}});
  line->SetEnabled(false);

  const float cell = layout.size / 3;
  for (int dot = 1; dot <= kGridDots; ++dot) {
    GameObject* d = world.CreateObject("Dot" + std::to_string(dot), &panel.transform());
    auto* r = d->AddComponent<RectTransform>();
    Vec2 at{(static_cast<float>(DotColumn(dot)) + 0.5f) / 3, 1 - (static_cast<float>(DotRow(dot)) + 0.5f) / 3};
    r->anchorMin = r->anchorMax = at;
    r->sizeDelta = {cell * layout.dotFraction, cell * layout.dotFraction};
    auto* image = d->AddComponent<Image>();
    image->sprite = Sprite{kGridDotSprite};
    image->color = {1, 1, 1, kDimAlpha};
    auto* point = d->AddComponent<PointNumber>();
    point->pointNumber = dot;
    point->MyImage = image;
    // The dot's key, small at its upper left: the top row's digit (the number pad maps by position).
    const float side = cell * 0.3f;
    Text* label = Label(world, &d->transform(), "Key", std::to_string(dot), {0, 1}, {-side * 0.1f, side * 0.1f},
                        {side, side}, std::max(14.0f, cell * 0.17f), kLabel, true);
    label->raycastTarget = false;
  }

  RegisterCueMarks();
  GameObject* markObject = world.CreateObject("CueMark", &panel.transform());
  auto* markRect = markObject->AddComponent<RectTransform>();
  markRect->anchorMin = markRect->anchorMax = {0.5f, 0.5f};
  markRect->sizeDelta = {layout.size * 0.5f, layout.size * 0.5f};
  auto* mark = markObject->AddComponent<Image>();
  mark->raycastTarget = false;
  mark->color = {1, 1, 1, 0};

  auto* animator = panel.AddComponent<Animator>();
  animator->AddState({"Idle", 1, true, [plate, mark](float) {
                        plate->color = kPlate;
                        mark->color.a = 0;
                      }});
  AddReaction(*animator, *plate, *mark, "Correct", true);
  AddReaction(*animator, *plate, *mark, "Incorrect", false);

  auto* controller = panel.AddComponent<DrawingController>();
  controller->UI_Line = line;
  controller->Rect = rect;
  controller->PosibleCombinations = DefaultPatterns();
  controller->drawingPanelAnimator = animator;
  panel.AddComponent<KeyboardDrawing>();
  AddNextGateHint(panel, layout.size);
  return controller;
}

}  // namespace glyph

// shape_chart.cpp: the chart's card at the 1280 × 720 reference size: six shapes a row, three rows.
#include "game/display/shape_chart.h"

#include <algorithm>
#include <string>

#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/patterns.h"
#include "game/core/vocabulary.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/pictures/shape_glyphs.h"

namespace glyph {
namespace {

using C = HudColors;
constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr int kColumns = 6;
// Leaves 32 units free at the left and right of the 1280 × 720 reference and 28 above and below.
constexpr Vec2 kCardSize{1216, 664};
constexpr Vec2 kCellSize{184, 172};
// Each step is the cell size plus a gap of 8. Six columns put cell centres from -480 to 480 and
// their outer edges at ±572, inside the card's ±608.
constexpr float kColumnStep = 192, kRowStep = 180;
constexpr Color kDotsTint{0.45f, 0.95f, 1.0f, 1};
constexpr Color kCellFill{0.11f, 0.12f, 0.23f, 1};

// "HORIZONTAL_LINE" as "HORIZONTAL LINE".
std::string ShapeTitle(SHAPE shape) {
  std::string name(ToString(shape));
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

// The keys that draw it from the keyboard: its dots, held together ("1 2 3 5 7").
std::string KeysText(SHAPE shape) {
  std::string keys;
  // The separator goes before each dot but the first, so the keys keep the pattern's stroke order
  // with no stray space.
  for (int dot : PatternFor(shape)) keys += (keys.empty() ? "" : " ") + std::to_string(dot);
  return "keys " + keys;
}

void BuildCell(World& w, Transform* card, SHAPE shape, int index, int rows) {
  const int column = index % kColumns, row = index / kColumns;
  // Centres the grid on the card, row 0 on top because y points up. With three rows, index 0 lands
  // at (-480, 174) and index 17 at (480, -186); the -6 shifts the grid down, away from the title
  // line.
  const Vec2 at{kColumnStep * (static_cast<float>(column) - (kColumns - 1) / 2.0f),
                kRowStep * ((static_cast<float>(rows) - 1) / 2.0f - static_cast<float>(row)) - 6};
  GameObject* cell = UiNode(w, card, "Cell", kCenter, at, kCellSize);
  AddImage(*cell, kHudPanel, kCellFill);
  Transform* c = &cell->transform();
  AddImage(*UiNode(w, c, "Dots", kCenter, {-24, 18}, {120, 120}), PatternDotsName(shape), kDotsTint);
  AddImage(*UiNode(w, c, "Glyph", kCenter, {62, 48}, {50, 50}), ShapeGlyphName(shape), C::Gold);
  Label(w, c, "Name", ShapeTitle(shape), kCenter, {0, -56}, {kCellSize.x - 8, 22}, 15, C::Ink, true);
  Label(w, c, "Keys", KeysText(shape), kCenter, {0, -74}, {kCellSize.x - 8, 18}, 13, C::Dim);
}

}  // namespace

// Only the panel is switched; the object carrying this component stays active. With no panel,
// opening and closing do nothing and isOpen() stays false.
void ShapeChart::Open() {
  if (panel) panel->SetActive(true);
}

void ShapeChart::Close() {
  if (panel) panel->SetActive(false);
}

void ShapeChart::Toggle() {
  if (isOpen()) Close();
  else Open();
}

bool ShapeChart::HandleKeys(bool mayOpen) {
  if (isOpen()) {
    if (Input::GetKeyDown(KeyCode::H) || Input::GetKeyDown(KeyCode::Escape)) Close();
    // True for the whole time the chart is open, even on the frame that closes it, so one Escape
    // does not also act on the screen behind. mayOpen is not asked here: it limits opening, not
    // closing.
    return true;
  }
  if (mayOpen && Input::GetKeyDown(KeyCode::H)) {
    Open();
    return true;
  }
  return false;
}

ShapeChart* BuildShapeChart(World& w, Transform* canvas) {
  RegisterHudSprites();
  RegisterShapeGlyphs();
  GameObject* root = UiStretch(w, canvas, "ShapeChart");
  auto* chart = root->AddComponent<ShapeChart>();
  // Hidden before its contents are built, so the chart starts closed and its owner has to open it.
  chart->panel = Hidden(UiStretch(w, &root->transform(), "ChartPanel"));
  Transform* panel = &chart->panel->transform();
  // Added before the card so that the card is the later sibling, drawn over the dim layer.
  Dim(w, panel);
  GameObject* card = Card(w, panel, kCardSize);
  Transform* c = &card->transform();

  const float top = kCardSize.y / 2;
  Label(w, c, "Title", "THE " + std::to_string(kDrawableShapes.size()) + " SHAPES", kCenter, {-420, top - 36},
        {320, 44}, 32, C::Ink, true, TextAnchor::MiddleLeft);
  Label(w, c, "HowTo", "Start at the ringed dot and draw through the lit ones, or hold their keys and let go",
        kCenter, {40, top - 36}, {620, 26}, 16, C::Dim, false, TextAnchor::MiddleLeft);
  chart->closeButton = PillButton(w, c, "CloseButton", "CLOSE", kCenter, {510, top - 36}, {150, 44}, {0.25f, 0.3f, 0.55f, 1});
  // The handler keeps a plain pointer to the chart, so the button must not be clicked after the
  // chart is gone; both sit under the same root.
  chart->closeButton->onClick.Add([chart] { chart->Close(); });

  // Rounds up, so a part-filled last row still counts: 13 to 18 shapes give 3 rows, 19 would give
  // 4. BuildCell needs the total to centre the rows.
  const int rows = static_cast<int>((kDrawableShapes.size() + kColumns - 1) / kColumns);
  for (size_t i = 0; i < kDrawableShapes.size(); ++i) BuildCell(w, c, kDrawableShapes[i], static_cast<int>(i), rows);

  Label(w, c, "Footer", "The small glyph is what a PANEL gate shows; PATTERN gates show the dots.     H or Esc: close",
        kCenter, {0, -top + 24}, {kCardSize.x - 60, 24}, 16, C::Dim);
  return chart;
}

}  // namespace glyph

// shape_chart.cpp: the chart's card at the 1280 × 720 reference size: six shapes a row, three rows
// (a longer table shrinks the grid to fit).
#include "game/display/shape_chart.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/input.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/patterns.h"
#include "game/core/vocabulary.h"
#include "game/display/card_layout.h"
#include "game/display/ui_kit.h"
#include "game/pictures/hud_sprites.h"
#include "game/pictures/shape_glyphs.h"

namespace glyph {
namespace {

using C = HudColors;
// Builds a hidden card with one cell for each shape and answers the keys that open and close it.
// The ShapeChart component sits on a root that stays active, while the dim layer and card hang on
// a child panel, and opening or closing switches only that child. ShapeChartGridFor turns the
// number of shapes into columns, rows and a scale, and BuildCell places each shape from its index
// in that grid. The chart has no update of its own, so the owning screen must call HandleKeys
// every frame.
constexpr Vec2 kCenter{0.5f, 0.5f};
constexpr int kColumns = 6, kRows = 3;  // the grid at full size; more shapes shrink it
constexpr Vec2 kCardSize{1216, 664};
constexpr Vec2 kCellSize{184, 172};
constexpr float kColumnStep = 192, kRowStep = 180;
constexpr Color kDotsTint{0.45f, 0.95f, 1.0f, 1};
constexpr Color kCellFill{0.11f, 0.12f, 0.23f, 1};


// The keys that draw it from the keyboard: its dots, held together ("1 2 3 5 7").
std::string KeysText(const ShapeRow& row) {
  // The set sorts the dots and drops repeats, because keys held together have no order: a stroke
  // "3213" gives "keys 1 2 3". Each character must be a decimal digit for the subtraction to yield
  // its dot.
  std::set<int> dots;
  for (char digit : row.stroke) dots.insert(digit - '0');
  std::string keys;
  for (int dot : dots) keys += (keys.empty() ? "" : " ") + std::to_string(dot);
  return "keys " + keys;
}

void BuildCell(World& w, Transform* card, const ShapeRow& shape, int index, const ShapeChartGrid& grid) {
  const int column = index % grid.columns, row = index / grid.columns;
  // Cells are centred on the card and filled left to right, top row first. At full size column 0
  // sits at 192 × (0 - 2.5) = -480 and column 5 at 480; row 0 sits at 180 × 1 - 6 = 174 and row 2
  // at -186. The drop of 6 is not scaled with the grid.
  const Vec2 at{grid.scale * kColumnStep * (static_cast<float>(column) - static_cast<float>(grid.columns - 1) / 2.0f),
                grid.scale * kRowStep * (static_cast<float>(grid.rows - 1) / 2.0f - static_cast<float>(row)) - 6};
  GameObject* cell = UiNode(w, card, "Cell", kCenter, at, kCellSize);
  // The children below are laid out in full-size cell units and shrink with this node, so their
  // own offsets and font sizes must not be multiplied by the grid's scale as well.
  if (grid.scale != 1) cell->transform().localScale = {grid.scale, grid.scale, 1};
  AddImage(*cell, kHudPanel, kCellFill);
  Transform* c = &cell->transform();
  AddImage(*UiNode(w, c, "Dots", kCenter, {-24, 18}, {120, 120}), PatternDotsName(shape.shape), kDotsTint);
  AddImage(*UiNode(w, c, "Glyph", kCenter, {62, 48}, {50, 50}), ShapeGlyphName(shape.shape), C::Gold);
  Label(w, c, "Name", ShapeTitle(shape.name), kCenter, {0, -56}, {kCellSize.x - 8, 22}, 15, C::Ink, true);
  Label(w, c, "Keys", KeysText(shape), kCenter, {0, -74}, {kCellSize.x - 8, 18}, 13, C::Dim);
}

}  // namespace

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
  // The open case comes first and returns, so one press of H cannot close the chart and open it
  // again in the same call. It returns true even on the closing frame, which keeps the Escape that
  // closed the chart from also acting on the screen behind. mayOpen limits opening only; an open
  // chart can still be closed.
  if (isOpen()) {
    if (Input::GetKeyDown(KeyCode::H) || Input::GetKeyDown(KeyCode::Escape)) Close();
    return true;
  }
  if (mayOpen && Input::GetKeyDown(KeyCode::H)) {
    Open();
    return true;
  }
  return false;
}

ShapeChartGrid ShapeChartGridFor(size_t count) {
  // The full-size grid while it holds them all; else the column count that keeps the cells largest.
  ShapeChartGrid best{kColumns, kRows, 1};
  // A count of 0 also leaves here, so the search below starts from at least 19 shapes and cannot
  // end without a candidate.
  if (count <= static_cast<size_t>(kColumns * kRows)) return best;
  best.scale = 0;
  const float width = kColumnStep * kColumns, height = kRowStep * kRows;
  for (int columns = 1; columns <= static_cast<int>(count); ++columns) {
    // Division rounded up, so a part-filled last row still counts: 20 shapes in 7 columns give 26
    // / 7 = 3 rows.
    const int rows = static_cast<int>((count + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
    const float scale = std::min({1.0f, width / (kColumnStep * static_cast<float>(columns)),
                                  height / (kRowStep * static_cast<float>(rows))});
    // Only a strictly larger scale wins, so a tie keeps the fewer columns. For 20 shapes, 6
    // columns need 4 rows and scale 540 / 720 = 0.75, 7 columns need 3 rows and scale 1152 / 1344
    // = 0.857, and 8 columns fall back to 0.75, so the result is 7 by 3.
    if (scale > best.scale) best = {columns, rows, scale};
  }
  return best;
}

ShapeChart* BuildShapeChart(World& w, Transform* canvas) {
  return BuildShapeChart(w, canvas, std::span<const ShapeRow>(kShapeRows));
}

ShapeChart* BuildShapeChart(World& w, Transform* canvas, std::span<const ShapeRow> shapes) {
  RegisterHudSprites();
  RegisterShapeGlyphs();
  GameObject* root = UiStretch(w, canvas, "ShapeChart");
  auto* chart = root->AddComponent<ShapeChart>();
  chart->panel = Hidden(UiStretch(w, &root->transform(), "ChartPanel"));
  Transform* panel = &chart->panel->transform();
  Dim(w, panel);
  GameObject* card = FittedCard(w, panel, kCardSize);
  Transform* c = &card->transform();

  // The header along the top edge: the title at the left, CLOSE at the right, how to draw between.
  const float top = kCardSize.y / 2, left = -kCardSize.x / 2 + kCardPadding, right = kCardSize.x / 2 - kCardPadding;
  constexpr float kHeaderDrop = 36, kTitleWidth = 300, kCloseWidth = 150, kGap = 16;
  // The how-to line gets whatever width the title and CLOSE leave, less a gap on each side, so
  // widening either of them narrows it without further changes.
  const float howToLeft = left + kTitleWidth + kGap, howToRight = right - kCloseWidth - kGap;
  Label(w, c, "Title", "THE " + std::to_string(shapes.size()) + " SHAPES", kCenter, {left + kTitleWidth / 2, top - kHeaderDrop},
        {kTitleWidth, 44}, 32, C::Ink, true, TextAnchor::MiddleLeft);
  Label(w, c, "HowTo", "Start at the ringed dot and draw through the lit ones, or hold their keys and let go",
        kCenter, {(howToLeft + howToRight) / 2, top - kHeaderDrop}, {howToRight - howToLeft, 26}, 16, C::Dim, false,
        TextAnchor::MiddleLeft);
  chart->closeButton = PillButton(w, c, "CloseButton", "CLOSE", kCenter, {right - kCloseWidth / 2, top - kHeaderDrop},
                                  {kCloseWidth, 44}, {0.25f, 0.3f, 0.55f, 1});
  chart->closeButton->onClick.Add([chart] { chart->Close(); });

  const ShapeChartGrid grid = ShapeChartGridFor(shapes.size());
  // Table order is reading order on the card, since the index alone decides a cell's column and
  // row.
  for (size_t i = 0; i < shapes.size(); ++i) BuildCell(w, c, shapes[i], static_cast<int>(i), grid);

  Label(w, c, "Footer", "The small glyph is what a PANEL gate shows; PATTERN gates show the dots.     H or Esc: close",
        kCenter, {0, -top + 24}, {kCardSize.x - 60, 24}, 16, C::Dim);
  return chart;
}

}  // namespace glyph

// patterns.h: the 18 drawn patterns (one per shape the figure takes) and the matching rule.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "game/core/vocabulary.h"

namespace glyph {

// The dots of the drawing grid, numbered like a phone's keypad seen on screen:
//   1 2 3
//   4 5 6
//   7 8 9
inline constexpr int kGridDots = 9;
using DotSet = std::set<int>;

// One authored pattern: the dots that give a shape. `CODE` holds one decimal digit per dot, in any
// order. `PatternName`, `Sprite` and `Anagle` (the game's spelling of "angle") are carried for the
// designer and not read by the game.
struct DrawPattern {
  std::string PatternName;
  std::string CODE;
  glyph::Sprite Sprite;
  float Anagle = 0;
  SHAPE MyShape = SHAPE::SEVEN;

  // True when the visited dots, as a set, are the pattern's digits: order and direction do not
  // matter. A code with a repeated digit never matches; a code character that is not a digit
  // stands for -1, which no dot carries. Logs the first differing position of a same-size input.
  bool CODE_MATCH(const std::vector<int32_t>& values) const;
};

// The value-record name of the same pattern: one type under both names, as the drawing rules use both.
using PATTERN = DrawPattern;

// The game's patterns in priority order (by shape number), one for every shape but COIN; this is
// the drawing panel's table of possible combinations.
const std::vector<DrawPattern>& DefaultPatterns();

// The dots of a shape's pattern; empty for COIN.
DotSet PatternFor(SHAPE shape);
// One stroke that draws the pattern, dot by dot (a dot may repeat where the stroke runs back over
// itself); every dot a straight move passes over is part of the pattern. Empty for COIN.
const std::vector<int>& StrokeFor(SHAPE shape);
// The shape whose pattern is exactly these dots, if any.
std::optional<SHAPE> ShapeFor(const DotSet& dots);

// The drawable shapes of one difficulty tier (1 simple strokes, 2 corners, 3 closed and crossing
// figures; each shape is in one), in the order a level deals them out to the chart's lines; empty
// for any other tier. The level maker (tools/make-levels.sh) takes its shapes from here.
inline constexpr int kShapeTierCount = 3;
std::vector<SHAPE> ShapeTier(int tier);

// Grid geometry shared by the drawing panel, the glyphs and the checks: column and row (0..2) of a
// dot, and the dots a straight move between two dots passes over on the way (not the ends).
int DotColumn(int dot);
int DotRow(int dot);
std::vector<int> DotsPassedBetween(int from, int to);

}  // namespace glyph

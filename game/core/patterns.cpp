// patterns.cpp: the pattern table and the code matching rule.
#include "game/core/patterns.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/log.h"

namespace glyph {
namespace {

std::vector<int> Digits(const std::string& code) {
  std::vector<int> out;
  out.reserve(code.size());
  for (char c : code) out.push_back(c >= '0' && c <= '9' ? c - '0' : -1);
  return out;
}

bool CodeMatch(const std::string& code, const std::vector<int32_t>& values) {
  std::vector<int> digits = Digits(code);
  if (digits.size() != values.size()) return false;
  std::vector<int> input(values.begin(), values.end());
  std::sort(digits.begin(), digits.end());
  std::sort(input.begin(), input.end());
  for (size_t i = 0; i < digits.size(); ++i) {
    if (input[i] != digits[i]) {
      Log::Info("inputed values is " + std::to_string(input[i]) + "comparing to " + std::to_string(digits[i]));
      return false;
    }
  }
  return true;
}

struct PatternRow {
  SHAPE shape;
  const char* name;
  std::vector<int> stroke;  // drawing order; the code is its set of dots
  int tier;                 // 1 simple strokes, 2 corners, 3 closed and crossing figures
  int dealt;                // place within its tier in the order levels deal the tier out
};

// Each shape's look on the 3x3 grid, drawn as one stroke, and its difficulty tier. Where two shapes
// would want the same dots, the later one takes the nearest distinct look (a mirror, a turn or a
// shorter form).
const std::vector<PatternRow>& Rows() {
  static const std::vector<PatternRow> rows = {
      {SHAPE::SEVEN, "Seven", {1, 2, 3, 5, 7}, 2, 2},                 // top bar, slanted stem
      {SHAPE::L_DOWN, "L Down", {7, 4, 1, 2, 3}, 2, 0},               // an L turned upside down
      {SHAPE::VERTICAL_LINE, "Vertical Line", {2, 5, 8}, 1, 0},       // the middle column
      {SHAPE::V, "V", {1, 5, 3}, 1, 3},                               // two slants meeting in the middle
      {SHAPE::HORIZONTAL_LINE, "Horizontal Line", {4, 5, 6}, 1, 1},   // the middle row
      {SHAPE::SEVEN_INVERTED, "Seven Inverted", {3, 2, 1, 5, 9}, 3, 5},  // a mirrored seven
      {SHAPE::L, "L", {1, 4, 7, 8, 9}, 1, 4},                         // left column, bottom row
      {SHAPE::L_INVERTED, "L Inverted", {3, 6, 9, 8, 7}, 2, 1},       // a mirrored L
      {SHAPE::DIAGONAL_LINE, "Diagonal Line", {7, 5, 3}, 1, 2},       // bottom left to top right
      {SHAPE::Z, "Z", {1, 2, 3, 5, 7, 8, 9}, 3, 0},                   // top bar, slant, bottom bar
      {SHAPE::HOOK, "Hook", {2, 5, 8, 7, 4}, 2, 3},                   // a stem that curls up to the left
      {SHAPE::U_INVERTED, "U Inverted", {7, 4, 1, 2, 3, 6, 9}, 3, 3}, // an arch
      {SHAPE::X, "X", {1, 5, 9, 5, 3, 5, 7}, 3, 4},                   // both slants, crossing in the middle
      {SHAPE::HOOK_INVERTED, "Hook Inverted", {2, 5, 8, 9, 6}, 2, 4}, // a stem that curls up to the right
      {SHAPE::C, "C", {3, 2, 1, 4, 7, 8, 9}, 2, 5},                   // open to the right
      {SHAPE::N, "N", {7, 4, 1, 5, 9, 6, 3}, 3, 1},                   // up, slant down, up
      {SHAPE::HOOK_SIDE, "Hook Side", {6, 5, 4, 1, 2}, 3, 6},         // the hook lying on its side
      {SHAPE::U, "U", {1, 4, 7, 8, 9, 6, 3}, 3, 2},                   // open at the top
  };
  return rows;
}

std::string CodeOf(const std::vector<int>& stroke) {
  DotSet dots(stroke.begin(), stroke.end());
  std::string code;
  for (int d : dots) code += static_cast<char>('0' + d);
  return code;
}

}  // namespace

bool DrawPattern::CODE_MATCH(const std::vector<int32_t>& values) const { return CodeMatch(CODE, values); }

const std::vector<DrawPattern>& DefaultPatterns() {
  static const std::vector<DrawPattern> patterns = [] {
    std::vector<DrawPattern> out;
    for (const PatternRow& row : Rows()) {
      DrawPattern p;
      p.PatternName = row.name;
      p.CODE = CodeOf(row.stroke);
      p.Sprite = glyph::Sprite{"shape/" + std::string(ToString(row.shape))};
      p.MyShape = row.shape;
      out.push_back(std::move(p));
    }
    return out;
  }();
  return patterns;
}

DotSet PatternFor(SHAPE shape) {
  const std::vector<int>& stroke = StrokeFor(shape);
  return DotSet(stroke.begin(), stroke.end());
}

const std::vector<int>& StrokeFor(SHAPE shape) {
  static const std::vector<int> none;
  for (const PatternRow& row : Rows()) {
    if (row.shape == shape) return row.stroke;
  }
  return none;
}

std::optional<SHAPE> ShapeFor(const DotSet& dots) {
  for (const PatternRow& row : Rows()) {
    if (DotSet(row.stroke.begin(), row.stroke.end()) == dots) return row.shape;
  }
  return std::nullopt;
}

std::vector<SHAPE> ShapeTier(int tier) {
  std::vector<const PatternRow*> rows;
  for (const PatternRow& row : Rows()) {
    if (row.tier == tier) rows.push_back(&row);
  }
  std::sort(rows.begin(), rows.end(), [](const PatternRow* a, const PatternRow* b) { return a->dealt < b->dealt; });
  std::vector<SHAPE> shapes;
  for (const PatternRow* row : rows) shapes.push_back(row->shape);
  return shapes;
}

int DotColumn(int dot) { return (dot - 1) % 3; }
int DotRow(int dot) { return (dot - 1) / 3; }

std::vector<int> DotsPassedBetween(int from, int to) {
  // On a 3x3 grid a straight move passes over a dot only when it spans two columns or two rows
  // evenly (1 to 3, 1 to 9, 2 to 8 ...): the dot in the middle.
  int dc = DotColumn(to) - DotColumn(from), dr = DotRow(to) - DotRow(from);
  if (from == to || dc % 2 != 0 || dr % 2 != 0) return {};
  int mc = DotColumn(from) + dc / 2, mr = DotRow(from) + dr / 2;
  return {1 + mc + 3 * mr};
}

}  // namespace glyph

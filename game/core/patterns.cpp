// patterns.cpp: the pattern table and the code matching rule.
#include "game/core/patterns.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "engine/log.h"

namespace glyph {
namespace {

// Keeps one entry per character, bad ones included, so the size test in CodeMatch counts the whole
// code.
std::vector<int> Digits(const std::string& code) {
  std::vector<int> out;
  out.reserve(code.size());
  for (char c : code) out.push_back(c >= '0' && c <= '9' ? c - '0' : -1);
  return out;
}

// Sorts copies of both sides and compares them place by place: code "321" against 2, 3, 1 becomes
// 1 2 3 on both sides and matches, while 1, 2, 2 fails at the second place. Two empty sides match.
bool CodeMatch(const std::string& code, const std::vector<int32_t>& values) {
  std::vector<int> digits = Digits(code);
  // The loop below indexes both lists by the size of one, so unequal sizes must leave here.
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
  std::string name;         // "L_DOWN" as "L Down": the designer's name of the pattern
  std::vector<int> stroke;  // drawing order; the code is its set of dots
  int tier;
  int dealt;
};

// "L_DOWN" as "L Down".
std::string PatternName(std::string_view name) {
  std::string out;
  bool wordStart = true;
  for (char c : name) {
    if (c == '_') {
      out += ' ';
      wordStart = true;
      continue;
    }
    out += wordStart ? c : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    wordStart = false;
  }
  return out;
}

// The shape table's rows (vocabulary.h) with their strokes as dots.
const std::vector<PatternRow>& Rows() {
  // Built on the first call and unchanged afterwards, so the references StrokeFor returns and the
  // pointers ShapeTier sorts stay valid.
  static const std::vector<PatternRow> rows = [] {
    std::vector<PatternRow> out;
    for (const ShapeRow& row : kShapeRows) {
      std::vector<int> stroke;
      // Unlike Digits, this does not check the character: the table's strokes must hold decimal
      // digits only.
      for (char digit : row.stroke) stroke.push_back(digit - '0');
      out.push_back({row.shape, PatternName(row.name), std::move(stroke), row.tier, row.place});
    }
    return out;
  }();
  return rows;
}

// The set drops repeats and sorts, so a stroke 3, 2, 1, 2 gives "123". Each dot must be 0 to 9 to
// fit one character.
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
  // Static because a reference to it is returned and must outlive the call.
  static const std::vector<int> none;
  for (const PatternRow& row : Rows()) {
    if (row.shape == shape) return row.stroke;
  }
  return none;
}

// Compares as sets, so a stroke's order and its repeated dots play no part; the earliest row wins
// if several have the same dots.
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
  // Rows come in table order, so the tier's dealing order has to be restored here.
  std::sort(rows.begin(), rows.end(), [](const PatternRow* a, const PatternRow* b) { return a->dealt < b->dealt; });
  std::vector<SHAPE> shapes;
  for (const PatternRow* row : rows) shapes.push_back(row->shape);
  return shapes;
}

// For dots 1 to 9, taking 1 off first makes the count start at zero: dot 6 gives 5, so column 2
// and row 1.
int DotColumn(int dot) { return (dot - 1) % 3; }
int DotRow(int dot) { return (dot - 1) / 3; }

std::vector<int> DotsPassedBetween(int from, int to) {
  // On a 3x3 grid a straight move passes over a dot only when it spans two columns or two rows
  // evenly (1 to 3, 1 to 9, 2 to 8 ...): the dot in the middle.
  int dc = DotColumn(to) - DotColumn(from), dr = DotRow(to) - DotRow(from);
  // Without the first test a dot would be its own midpoint, as both differences are 0. An odd
  // difference may leave a remainder of -1, hence the comparison with 0.
  if (from == to || dc % 2 != 0 || dr % 2 != 0) return {};
  // From 1 to 9 both differences are 2, so the middle is column 1, row 1: 1 + 1 + 3 = dot 5.
  int mc = DotColumn(from) + dc / 2, mr = DotRow(from) + dr / 2;
  return {1 + mc + 3 * mr};
}

}  // namespace glyph

// glyphrun-author set NAME INDEX --shape SHAPE [--skip true|false]: edit entries of a level file.
#include <charconv>
#include <cstdio>

#include "game/level/level_authoring.h"
#include "tools/glyphrun-author/command.h"
#include "tools/glyphrun-author/level_args.h"

namespace glyph::author {
namespace {

// Changes the shape or skip mark of chosen level entries and saves the file. RunSet checks the
// whole command line first, so a mistyped index, shape or skip value ends with a usage error
// before a file is read. It then points a LevelAuthoring at the file, loads it, checks the indices
// against the entry count, edits the entries in memory and saves once. The static Registration at
// the end puts the command in the table before main runs.
constexpr const char* kUsage =
    "usage: glyphrun-author set NAME INDEX [--shape SHAPE] [--skip true|false]\n"
    "Sets the demanded shape and/or the skip mark of entries and saves the level file.\n"
    "  NAME          a level name in Resources/Levels/, or a path to a .txt file\n"
    "  INDEX         an entry index, or a list of indices and ranges: 3,5,10-14\n"
    "  --shape S     SEVEN, L_DOWN, VERTICAL_LINE, V, HORIZONTAL_LINE, SEVEN_INVERTED, L, L_INVERTED,\n"
    "                DIAGONAL_LINE, Z, HOOK, U_INVERTED, X, HOOK_INVERTED, C, N, HOOK_SIDE, U or COIN\n"
    "  --skip B      true or false: left out by the SELECTED filter modes\n";

// from_chars stops at the first character that is not a digit, so the end check is what refuses
// "3x". Empty text and numbers too large for an int come back as an error in r.ec.
bool ParseIndex(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
}

// "3,5,10-14" -> 3 5 10 11 12 13 14.
bool ParseIndices(const std::string& text, std::vector<int>& out) {
  size_t start = 0;
  while (true) {
    size_t comma = text.find(',', start);
    std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // A leading minus counts as a range with an empty start, so "-3" is refused. "14-10" is
    // refused by b < a, while "7-7" gives the single index 7.
    size_t dash = part.find('-');
    int a = 0, b = 0;
    if (dash == std::string::npos) {
      if (!ParseIndex(part, a)) return false;
      b = a;
    } else if (!ParseIndex(part.substr(0, dash), a) || !ParseIndex(part.substr(dash + 1), b) || b < a) {
      return false;
    }
    for (int i = a; i <= b; ++i) out.push_back(i);
    if (comma == std::string::npos) return true;
    // After a trailing comma, start equals the text's length, where find and substr still work.
    // The part is then empty and ParseIndex refuses it, so "3," is an error.
    start = comma + 1;
  }
}

int RunSet(const std::vector<std::string>& args) {
  std::string error;
  auto parsed = ParseArgs(args, {"--shape", "--skip"}, {}, error);
  if (!parsed) return Usage("set", error);
  if (parsed->positional.size() != 2) return Usage("set", "expects a level NAME and an INDEX");
  std::vector<int> indices;
  if (!ParseIndices(parsed->positional[1], indices)) return Usage("set", "bad INDEX '" + parsed->positional[1] + "'");
  auto shapeText = parsed->Get("--shape");
  auto skipText = parsed->Get("--skip");
  if (!shapeText && !skipText) return Usage("set", "expects --shape or --skip");
  // Stays empty when the flag is absent, which later tells the edit loop to leave that field as it
  // is.
  std::optional<SHAPE> shape;
  if (shapeText) {
    shape = ShapeFromString(*shapeText);
    if (!shape) return Usage("set", "unknown shape '" + *shapeText + "'");
  }
  std::optional<bool> skip;
  if (skipText) {
    if (*skipText != "true" && *skipText != "false") return Usage("set", "--skip takes true or false");
    skip = *skipText == "true";
  }
  LevelAuthoring level;
  if (auto st = PointAt(level, parsed->positional[0]); !st) return Fail("set", st.message());
  if (auto st = LoadLevel(level); !st) return Fail("set", st.message());
  const size_t count = level.Level.Obstacles.size();
  // A pass of its own ahead of the edits, so one bad index leaves the level untouched. With 12
  // entries, 11 is the last index accepted.
  for (int i : indices) {
    if (static_cast<size_t>(i) >= count)
      return Fail("set", "index " + std::to_string(i) + " is past the level's last entry (" + std::to_string(count) +
                             " entries); nothing changed");
  }
  for (int i : indices) {
    ObstacleData& e = level.Level.Obstacles[static_cast<size_t>(i)];
    if (shape) e.Obstacle = *shape;
    if (skip) e.skip = *skip;
  }
  if (auto st = SaveLevel(level); !st) return Fail("set", st.message());
  std::printf("set %zu entr%s of %s\n", indices.size(), indices.size() == 1 ? "y" : "ies", LevelLabel(level).c_str());
  return 0;
}

const Registration kSet{{"set", "set the shape and skip mark of entries of a level file", kUsage, &RunSet}};

}  // namespace
}  // namespace glyph::author

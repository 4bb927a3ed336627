// Lines measured in the game's font and made to fit a width: the drawn width decides, not the
// number of characters.
#include <gtest/gtest.h>

#include <string>

#include "engine/text_metrics.h"

namespace glyph {
namespace {

std::string Times(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

TEST(TextMetrics, ALineIsCutWhereItsWidthEndsWhateverItsLength) {
  const struct {
    std::string line;
    bool whole;
  } cases[] = {
      {Times("i", 40), true},        // narrow letters: forty fit
      {Times("W", 40), false},       // wide ones: forty do not
      {Times("m", 36), false},       // fewer characters, wide still
      {"Short title", true},
  };
  const float width = 520, size = 24;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string fitted = FitTextToWidth(c.line, width, size, true);
    EXPECT_LE(TextWidth(fitted, size, true), width);
    if (c.whole) {
      EXPECT_EQ(fitted, c.line);
    } else {
      ASSERT_GE(fitted.size(), 3u);
      EXPECT_EQ(fitted.substr(fitted.size() - 3), "\u2026");
      EXPECT_EQ(c.line.rfind(fitted.substr(0, fitted.size() - 3), 0), 0u);  // a start of the line, cut at a character
      EXPECT_GT(TextWidth(fitted, size, true), width * 0.8f);                // and not much shorter than it may be
    }
  }
}

TEST(TextMetrics, AWideLineShrinksToFitAndANarrowOneKeepsItsSize) {
  EXPECT_EQ(FontSizeToFit("150", 110, 26, true), 26);
  const std::string digits = "340282346638528859811704183484516925440";  // the largest float's whole coins
  const float size = FontSizeToFit(digits, 110, 26, true);
  EXPECT_LT(size, 26);
  EXPECT_LE(TextWidth(digits, size, true), 110);
  EXPECT_GT(TextWidth("iiiii", 24, false), 0);
  EXPECT_GT(TextWidth("WWWWW", 24, false), 2 * TextWidth("iiiii", 24, false));
}

// A text broken into lines that each fit: at spaces, the words kept in order, a word wider than
// the width on a line of its own, and lines broken already kept.
TEST(TextMetrics, ATextIsWrappedIntoLinesThatFit) {
  const float width = 200, size = 16;
  const std::string reason = "not a Standard MIDI file: the first four bytes are not MThd but something else";
  const std::string wrapped = WrapTextToWidth(reason, width, size, false);
  std::string joined, line;
  int lines = 0;
  for (size_t start = 0;; ) {
    const size_t end = wrapped.find('\n', start);
    line = wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start);
    EXPECT_LE(TextWidth(line, size, false), width) << line;
    joined += (joined.empty() ? "" : " ") + line;
    ++lines;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  EXPECT_EQ(joined, reason);
  EXPECT_GE(lines, 3);
  EXPECT_EQ(WrapTextToWidth("short", width, size, false), "short");
  EXPECT_EQ(WrapTextToWidth(Times("W", 40) + " end", width, size, false), Times("W", 40) + "\nend");
  EXPECT_EQ(WrapTextToWidth("one\ntwo", width, size, false), "one\ntwo");
}

}  // namespace
}  // namespace glyph

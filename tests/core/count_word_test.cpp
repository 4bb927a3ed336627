// A count said in the game's texts: a word up to twelve, capitalised at a sentence's start, digits
// beyond (and for what no count should be).
#include <gtest/gtest.h>

#include "game/core/vocabulary.h"

namespace glyph {
namespace {

TEST(CountWord, WordsUpToTwelveThenDigits) {
  struct Case {
    int count;
    bool capital;
    const char* text;
  };
  for (const Case& c : {Case{0, false, "zero"}, Case{3, true, "Three"}, Case{3, false, "three"}, Case{5, true, "Five"},
                        Case{12, false, "twelve"}, Case{13, true, "13"}, Case{-1, false, "-1"}})
    EXPECT_EQ(CountWord(c.count, c.capital), c.text) << c.count;
}

}  // namespace
}  // namespace glyph

// The painters' bounded text cache: what is kept, what is dropped first, and what is released.
#include "engine/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/text_metrics.h"

namespace glyph {
namespace {

TEST(LruCache, DropsTheLeastRecentlyUsedPastItsLimit) {
  struct Case {
    const char* what;
    // Steps run in order; the first character picks the call and the rest is the key.
    std::vector<std::string> steps;  // "+k": add k, "?k": find k
    std::vector<std::string> kept, dropped;
  };
  // The limit is 3, so the fourth distinct key pushes one out. In the second case the order from
  // oldest is a, b, c; finding a makes it b, c, a, and adding d drops b.
  const Case cases[] = {
      {"the oldest goes first", {"+a", "+b", "+c", "+d"}, {"b", "c", "d"}, {"a"}},
      {"a find makes it the newest", {"+a", "+b", "+c", "?a", "+d"}, {"a", "c", "d"}, {"b"}},
      {"a miss changes nothing", {"+a", "+b", "+c", "?x", "+d"}, {"b", "c", "d"}, {"a", "x"}},
      {"adding a kept key again replaces it and makes it the newest", {"+a", "+b", "+c", "+a", "+d"},
       {"a", "c", "d"}, {"b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LruCache<int> cache(3);
    int next = 0;
    for (const std::string& step : c.steps) {
      if (step[0] == '+') cache.Add(step.substr(1), ++next);
      else cache.Find(step.substr(1));
    }
    // Checked after the last add, so the reordering that these finds cause can no longer change
    // what is dropped.
    EXPECT_EQ(cache.size(), c.kept.size());
    for (const std::string& k : c.kept) EXPECT_NE(cache.Find(k), nullptr) << k;
    for (const std::string& k : c.dropped) EXPECT_EQ(cache.Find(k), nullptr) << k;
  }
}

TEST(LruCache, AddReturnsTheValueKeptAndFindTheSame) {
  LruCache<std::string> cache(2);
  std::string& kept = cache.Add("k", "first");
  EXPECT_EQ(kept, "first");
  // The same address, not just an equal value: Find points at the stored entry that Add returned.
  EXPECT_EQ(cache.Find("k"), &kept);
  EXPECT_EQ(cache.Add("k", "second"), "second");  // replaced, still one entry
  EXPECT_EQ(cache.size(), 1u);
}

TEST(LruCache, ReleasesWhatADroppedValueHolds) {
  auto held = std::make_shared<int>(7);
  {
    // With a limit of 1, adding another key drops the entry before it.
    LruCache<std::shared_ptr<int>> cache(1);
    cache.Add("a", held);
    EXPECT_EQ(held.use_count(), 2);
    cache.Add("b", std::make_shared<int>(8));  // drops a
    EXPECT_EQ(held.use_count(), 1);
    // Put back so that the cache still holds a share when the scope ends.
    cache.Add("c", held);
    EXPECT_EQ(held.use_count(), 2);
  }
  EXPECT_EQ(held.use_count(), 1);  // the cache's end releases the rest
}

TEST(TextKey, TellsTextSizeAndWeightApart) {
  // Text and size joined without a boundary would clash: "1" at 12 and "11" at 2 both give 112.
  // The set merges equal keys, so a size of 6 means that all six differ.
  const std::set<std::string> keys = {TextKey("1", 12, false), TextKey("11", 2, false), TextKey("1", 12, true),
                                      TextKey("1", 1, false),  TextKey("12", 1, false), TextKey("", 12, false)};
  EXPECT_EQ(keys.size(), 6u);
  EXPECT_EQ(TextKey("Play", 24, true), TextKey("Play", 24, true));
}

}  // namespace
}  // namespace glyph

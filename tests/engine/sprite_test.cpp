// Sprite names: one kept text per name, whatever it was made from, on any thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/sprite.h"

namespace glyph {
namespace {

// Sprite names with the same text share one stored string, whether they come from a literal, a
// string or a view. The tests therefore compare addresses as well as text, since equal text alone
// would also hold for separate copies.
TEST(SpriteName, TheSameTextIsOneNameHoweverItWasMade) {
  const std::string built = std::string("obstacle/") + "panel_frame";
  const Sprite fromLiteral{"obstacle/panel_frame"};
  const Sprite fromString{built};
  const Sprite fromView{SpriteName(std::string_view(built))};
  EXPECT_EQ(fromLiteral, fromString);
  EXPECT_EQ(fromLiteral, fromView);
  EXPECT_EQ(&fromLiteral.name.str(), &fromString.name.str());  // one text, not a copy each
  EXPECT_EQ(fromString.name, "obstacle/panel_frame");
  EXPECT_EQ(fromString.name, built);
  const std::string& read = fromString.name;
  EXPECT_EQ(read, built);

  // Shares its beginning and its ending with the first name, yet must stay distinct.
  const Sprite other{"obstacle/pattern_frame"};
  EXPECT_NE(fromLiteral, other);
  EXPECT_FALSE(other.name == "obstacle/panel_frame");
}

TEST(SpriteName, NoSpriteIsTheEmptyName) {
  const Sprite none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.name, "");
  EXPECT_EQ(none, Sprite{""});
  EXPECT_FALSE(Sprite{"coin"}.empty());
}

TEST(SpriteName, NamesMadeOnSeveralThreadsAtOnceAgree) {
  constexpr int kThreads = 4, kNames = 300;
  std::vector<std::vector<const std::string*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // All threads make the same 300 names, so they compete to store each one first. Every thread
    // fills only its own list, and the outer vector is sized beforehand, so the test itself needs
    // no lock.
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < kNames; ++i) seen[t].push_back(&SpriteName("threads/" + std::to_string(i)).str());
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]);
  EXPECT_EQ(*seen[0][17], "threads/17");
}

}  // namespace
}  // namespace glyph

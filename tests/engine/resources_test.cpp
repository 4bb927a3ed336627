// The resource store's records made on their first load: the maker runs once, may register its
// siblings too, leaves nothing when it registers nothing, and a record registered meanwhile wins.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources.h"

namespace glyph {
namespace {

// Records and makers are set up under string paths, then loaded, while a captured counter shows
// how often a maker really ran. The store is reached through static calls and so outlives a single
// test, which is why the fixture empties it after each one.
class ResourcesTest : public ::testing::Test {
 protected:
  void TearDown() override { Resources::Clear(); }
};

TEST_F(ResourcesTest, AMakerRunsOnTheFirstLoadOnlyAndMayRegisterItsSiblings) {
  int made = 0;
  // Both paths share this maker. Loading b runs it and registers a as well, which takes the place
  // of a's own pending maker, so the later loads leave the count at 1.
  const auto make = [&made] {
    ++made;
    Resources::Register<std::string>("Levels/a", "level a");
    Resources::Register<std::string>("Levels/b", "level b");
  };
  Resources::RegisterMaker("Levels/a", make);
  Resources::RegisterMaker("Levels/b", make);
  // A pending maker already counts as present, and asking does not run it.
  EXPECT_TRUE(Resources::Has("Levels/a"));
  EXPECT_EQ(made, 0);
  auto b = Resources::Load<std::string>("Levels/b");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(*b, "level b");
  EXPECT_EQ(*Resources::Load<std::string>("Levels/a"), "level a");
  EXPECT_EQ(*Resources::Load<std::string>("Levels/b"), "level b");
  EXPECT_EQ(made, 1);
  EXPECT_EQ(Resources::Load<int>("Levels/a"), nullptr);  // of another type: none
}

TEST_F(ResourcesTest, AMakerThatRegistersNothingLeavesNoRecordAndIsNotAskedAgain) {
  int made = 0;
  Resources::RegisterMaker("Levels/gone", [&made] { ++made; });
  EXPECT_EQ(Resources::Load<std::string>("Levels/gone"), nullptr);
  EXPECT_EQ(Resources::Load<std::string>("Levels/gone"), nullptr);
  EXPECT_EQ(made, 1);
  EXPECT_FALSE(Resources::Has("Levels/gone"));
}

TEST_F(ResourcesTest, ARegisteredRecordReplacesAMakerAndAMakerARecord) {
  int made = 0;
  Resources::RegisterMaker("Levels/x", [&made] { ++made; });
  Resources::Register<std::string>("Levels/x", "now");
  EXPECT_EQ(*Resources::Load<std::string>("Levels/x"), "now");
  EXPECT_EQ(made, 0);
  Resources::RegisterMaker("Levels/x", [&made] {
    ++made;
    Resources::Register<std::string>("Levels/x", "made");
  });
  EXPECT_EQ(*Resources::Load<std::string>("Levels/x"), "made");
  EXPECT_EQ(made, 1);
  // The count is still 1 from x. Clearing drops pending makers along with records, so the load of
  // y finds nothing to run.
  Resources::RegisterMaker("Levels/y", [&made] { ++made; });
  Resources::Clear();
  EXPECT_EQ(Resources::Load<std::string>("Levels/y"), nullptr);
  EXPECT_EQ(made, 1);
}

}  // namespace
}  // namespace glyph

// The object pool: filled at start, handed out by exact tag, grown when all are in use, reused
// once deactivated.
#include <gtest/gtest.h>

#include "game/core/object_pooler.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Checks how ObjectPooler fills, hands out and grows its pool, starting from two "correct" objects
// and one "coin". An instance counts as free while it is inactive in the hierarchy, and
// GetPooledObject leaves activation to the caller. A test that wants a second instance therefore
// has to activate the first before asking again. The fixture builds a new world for each test, so
// pool sizes count from three.
class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* o = world->CreateObject("Pool");
    pool = o->AddComponent<ObjectPooler>();
    // Each entry holds a setup callback, a start amount and a tag. The list has to be set before
    // the first step, which reads it. Names differ from tags, so a lookup by name would not pass.
    pool->ObjectsToPool = {{[](GameObject& g) { g.name = "burst"; }, 2, "correct"},
                           {[](GameObject& g) { g.name = "coin burst"; }, 1, "coin"}};
    world->Step();  // Start fills the pool
  }
  test::HeadlessWorld world;
  ObjectPooler* pool = nullptr;
};

TEST_F(PoolTest, StartMakesTheStartAmountsInactiveUnderThePool) {
  // 2 + 1 objects in list order: indices 0 and 1 are "correct", index 2 is "coin".
  ASSERT_EQ(pool->Pool.size(), 3u);
  EXPECT_EQ(pool->Pool[0].tag, "correct");
  EXPECT_EQ(pool->Pool[2].tag, "coin");
  for (const auto& item : pool->Pool) {
    EXPECT_FALSE(item.Object->activeInHierarchy());
    EXPECT_EQ(item.Object->transform().parent(), &pool->transform());
  }
}

TEST_F(PoolTest, GrowsWhenEveryInstanceIsInUse) {
  GameObject* a = pool->GetPooledObject("correct");
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->activeInHierarchy());  // handed out still inactive
  a->SetActive(true);
  GameObject* b = pool->GetPooledObject("correct");
  b->SetActive(true);
  // Both "correct" instances are active and the idle "coin" one does not stand in, so the pool
  // appends a fourth entry, set up by the same callback.
  GameObject* c = pool->GetPooledObject("correct");
  ASSERT_NE(c, nullptr);
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(c->name, "burst");
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(pool->Pool.size(), 4u);
  EXPECT_EQ(pool->Pool.back().tag, "correct");
}

TEST_F(PoolTest, ADeactivatedInstanceIsHandedOutAgain) {
  GameObject* a = pool->GetPooledObject("correct");
  a->SetActive(true);
  GameObject* b = pool->GetPooledObject("correct");
  b->SetActive(true);
  a->SetActive(false);
  EXPECT_EQ(pool->GetPooledObject("correct"), a);
  // Still three, so the request was met by reuse and not by growth.
  EXPECT_EQ(pool->Pool.size(), 3u);
}

TEST_F(PoolTest, AnInstanceUnderAnInactiveParentIsFree) {
  GameObject* a = pool->GetPooledObject("coin");
  a->SetActive(true);
  // The instance's own flag stays true here; only its parent is switched off.
  pool->gameObject()->SetActive(false);
  EXPECT_EQ(pool->GetPooledObject("coin"), a);
}

TEST_F(PoolTest, TagsAreExactAndUnknownOnesGiveNothing) {
  EXPECT_EQ(pool->GetPooledObject("Correct"), nullptr);
  EXPECT_EQ(pool->GetPooledObject("message"), nullptr);
  EXPECT_EQ(pool->Pool.size(), 3u);
}

TEST_F(PoolTest, ADestroyedInstanceIsNeverHandedOut) {
  GameObject* a = pool->GetPooledObject("coin");
  world->DestroyImmediate(a);
  GameObject* b = pool->GetPooledObject("coin");
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, a);
  // The dead entry keeps its place in the list, so the replacement brings the size from 3 to 4.
  EXPECT_EQ(pool->Pool.size(), 4u);
}

}  // namespace
}  // namespace glyph

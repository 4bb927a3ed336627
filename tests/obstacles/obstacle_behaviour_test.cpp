// Obstacle and coin behaviours: the two entrance zones, the entrances they start, and the slide
// onto the centre line.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/physics.h"
#include "engine/routine_runner.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "game/obstacles/center_obstacle.h"
#include "game/obstacles/enemy_tag.h"
#include "game/obstacles/obstacle_appearance.h"
#include "game/obstacles/obstacle_catalogue.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Drives the trigger zones, the entrances and the slide in a headless world whose frames are
// stepped by hand. Zone tests build a trigger volume, place templates at chosen depths, run a few
// frames and read the animator flag that marks a started entrance. Entrance tests skip the volume,
// call StartEntrance themselves and watch the child transforms move. Slide tests need neither:
// they move a single component and also count the running routines to see when it has finished.
class ZoneTest : public ::testing::Test {
 protected:
  template <class Zone>
  void MakeZone() {
    GameObject* zone = world->CreateObject("Zone");
    auto* box = zone->AddComponent<BoxCollider>();
    // The zone stays where it was created, so a depth of 20 covers the objects placed at z 2 to 4
    // but not the one at 40.
    box->size = {6, 6, 20};
    zone->AddComponent<Rigidbody>();
    zone->AddComponent<Zone>();
  }
  GameObject* Place(const Template& t, float z) {
    GameObject* o = world->Instantiate(t);
    o->transform().SetPosition({0, 0, z});
    return o;
  }
  // The animator is used without a null check, so the hand-built objects below need one even
  // though they are expected never to enter.
  static bool Entered(GameObject* o) { return o->GetComponent<Animator>()->GetBool("Enter"); }

  test::HeadlessWorld world;
};

TEST_F(ZoneTest, ObstacleZoneStartsObstaclesNotCoins) {
  MakeZone<ObstacleAppearance>();
  GameObject* x = Place(ObstacleTemplate(SHAPE::X, LEVEL_OBSTACLES::PANEL), 3);
  GameObject* coin = Place(CoinTemplate(), 4);
  GameObject* far = Place(ObstacleTemplate(SHAPE::V, LEVEL_OBSTACLES::PANEL), 40);
  world->RunFrames(3);
  EXPECT_TRUE(Entered(x));
  // The coin stands inside the volume just as the X does, so what keeps it waiting is its kind;
  // the V is kept waiting by distance.
  EXPECT_FALSE(Entered(coin));
  EXPECT_FALSE(Entered(far));
  // The flag only asks for the entrance; the state name shows that the animator has acted on it
  // within the three frames.
  EXPECT_EQ(x->GetComponent<Animator>()->currentState(), "Enter");
}

TEST_F(ZoneTest, CoinZoneStartsCoinsNotObstacles) {
  MakeZone<CoinAppearance>();
  GameObject* x = Place(ObstacleTemplate(SHAPE::X, LEVEL_OBSTACLES::PATTERN), 3);
  GameObject* coin = Place(CoinTemplate(), 4);
  world->RunFrames(3);
  EXPECT_FALSE(Entered(x));
  EXPECT_TRUE(Entered(coin));
}

TEST_F(ZoneTest, ObjectsWithoutTheTagOrTheRecordAreLeftAlone) {
  MakeZone<ObstacleAppearance>();
  // Both zones cover the same space, so each object below is offered to both and must be passed
  // over by both.
  MakeZone<CoinAppearance>();
  // Has the shape record but not the "Obstacle" tag.
  auto untagged = [](GameObject& g) {
    g.AddComponent<BoxCollider>();
    g.AddComponent<EnemyTag>(SHAPE::X);
    g.AddComponent<Animator>();
  };
  // The reverse case: the tag is right, but there is no EnemyTag to tell which kind of object this
  // is.
  auto noRecord = [](GameObject& g) {
    g.tag = "Obstacle";
    g.AddComponent<BoxCollider>();
    g.AddComponent<Animator>();
  };
  GameObject* a = Place(untagged, 2);
  GameObject* b = Place(noRecord, 3);
  world->RunFrames(3);
  EXPECT_FALSE(Entered(a));
  EXPECT_FALSE(Entered(b));
}

TEST_F(ZoneTest, PanelEntranceGrowsTheObstacleToFullSize) {
  GameObject* o = Place(ObstacleTemplate(SHAPE::L, LEVEL_OBSTACLES::PANEL), 3);
  world->RunFrames(2);
  Transform* glyph = o->transform().Find("TAG Sprite");
  EXPECT_FLOAT_EQ(glyph->localScale.x, 0);  // waiting: not shown yet
  StartEntrance(*o);
  StartEntrance(*o);  // again: changes nothing
  // The extra 0.2 s carries the run past the end of the entrance, because the checks below compare
  // with the final pose exactly.
  world->RunFor(kEntranceSeconds + 0.2);
  EXPECT_FLOAT_EQ(glyph->localScale.x, 1);
  EXPECT_FLOAT_EQ(glyph->localPosition.y, kObstacleSize / 2);
  EXPECT_FLOAT_EQ(o->transform().position().x, 0);
}

TEST_F(ZoneTest, PatternEntranceSlidesTheBoardOntoTheCentreLine) {
  GameObject* o = Place(ObstacleTemplate(SHAPE::U, LEVEL_OBSTACLES::PATTERN), 3);
  world->RunFrames(2);
  Transform* board = o->transform().Find("Frame");
  Transform* glyph = o->transform().Find("TAG Sprite");
  EXPECT_FLOAT_EQ(board->position().x, kPatternSlideFrom);
  StartEntrance(*o);
  world->RunFor(0.1);
  // Strict bounds on both sides prove that the board is travelling and has not jumped straight to
  // the centre.
  EXPECT_GT(board->position().x, 0);
  EXPECT_LT(board->position().x, kPatternSlideFrom);
  // Distance over speed is the time of the whole slide. With 0.1 s already run, this ends well
  // after the arrival.
  world->RunFor(kPatternSlideFrom / kPatternSlideSpeed + 0.2);
  EXPECT_FLOAT_EQ(board->position().x, 0);
  EXPECT_FLOAT_EQ(glyph->position().x, 0);
  // The object stands at z = 3 and its board 0.06 further along; the slide changes x and must
  // leave that gap alone.
  EXPECT_FLOAT_EQ(board->position().z, 3.06f);
  EXPECT_FLOAT_EQ(glyph->localScale.x, 1);
}

// ---- Slide to the centre ---------------------------------------------------------------------

class SlideTest : public ::testing::Test {
 protected:
  CenterObstacle* Make(Vec3 at, float speed) {
    GameObject* o = world->CreateObject("Slider");
    o->transform().SetPosition(at);
    auto* c = o->AddComponent<CenterObstacle>();
    c->speed = speed;
    // A frame passes before the component is handed out, so a test can see that it does not start
    // sliding by itself.
    world->Step();
    return c;
  }
  test::HeadlessWorld world;
};

TEST_F(SlideTest, FromThreeAtSpeedSixTakesAboutHalfASecond) {
  CenterObstacle* c = Make({3, 1.5f, 40}, 6);
  EXPECT_FALSE(c->start);
  c->Move();
  // At 6 units a second, 0.4 s covers about 2.4 of the 3 units and leaves about 0.6. The whole way
  // takes 0.5 s, so it is over by 0.55 s.
  world->RunFor(0.4);
  EXPECT_GT(c->transform().position().x, 0.2f);
  world->RunFor(0.15);
  EXPECT_FLOAT_EQ(c->transform().position().x, 0);
  EXPECT_FLOAT_EQ(c->transform().position().y, 1.5f);
  EXPECT_FLOAT_EQ(c->transform().position().z, 40);
}

TEST_F(SlideTest, AlreadyOnTheCentreLineEndsAtOnce) {
  CenterObstacle* c = Make({0, 2, 5}, 6);
  c->Move();
  // No step runs between Move and this count, so the routine must have finished inside the call
  // itself.
  EXPECT_EQ(world->routines().runningCount(), 0u);
  EXPECT_EQ(c->transform().position(), Vec3(0, 2, 5));
}

TEST_F(SlideTest, SnapsOnceWithinTheLastTwentiethAndEndsTheStepAfter) {
  CenterObstacle* c = Make({0.04f, 0, 0}, 0.0001f);  // too slow to get there by itself
  c->Move();
  EXPECT_FLOAT_EQ(c->transform().position().x, 0);  // first step: within 0.05, snapped
  EXPECT_EQ(world->routines().runningCount(), 1u);
  world->Step();
  EXPECT_EQ(world->routines().runningCount(), 0u);
}

TEST_F(SlideTest, FrozenGameTimeHoldsTheSlide) {
  CenterObstacle* c = Make({-3, 0, 0}, 6);
  c->Move();
  // About 0.6 units are covered here, which leaves x near -2.4 when time freezes.
  world->RunFor(0.1);
  const float x = c->transform().position().x;
  Time::SetTimeScale(0);
  world->RunFor(1);
  EXPECT_FLOAT_EQ(c->transform().position().x, x);
  Time::SetTimeScale(1);
  // The remaining 2.4 units need about 0.4 s, so one second is ample.
  world->RunFor(1);
  EXPECT_FLOAT_EQ(c->transform().position().x, 0);
}

}  // namespace
}  // namespace glyph

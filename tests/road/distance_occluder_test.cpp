// Far road objects stay hidden until the figure is within OcclusionDistance, then stay shown.
#include <gtest/gtest.h>

#include "engine/render.h"
#include "engine/time.h"
#include "engine/routine_runner.h"
#include "engine/world.h"
#include "game/road/distance_occluder.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Steps a headless world frame by frame and watches when a lamp's renderers switch on as a figure
// comes near. SetUp puts the lamp at z 100 and the figure, found by its "Player" tag, far from it,
// then runs the frames the occluder needs to find it. Tests move the figure and step on; the
// distance counts only on frames divisible by ten, so they must run far enough to meet one.
class OccluderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    figure = world->CreateObject("Figure");
    figure->tag = "Player";
    GameObject* thing = world->CreateObject("Lamp");
    thing->transform().localPosition = {0, 0, 100};
    occluder = thing->AddComponent<DistanceOccluder>();
    sprite = thing->AddComponent<SpriteRenderer>();
    mesh = thing->AddComponent<MeshRenderer>();
    occluder->Renderers = {sprite};
    occluder->MeshRenderers = {mesh};
    world->RunFrames(3);  // start, search, found
  }
  // Not the opposite of hidden(): with one renderer on and the other off both are false, so a
  // half-shown lamp fails either check.
  bool shown() const { return sprite->enabled() && mesh->enabled(); }
  bool hidden() const { return !sprite->enabled() && !mesh->enabled(); }
  // Steps to the frame before the next one whose number is divisible by ten.
  void StepToBeforeTenth() {
    while ((Time::frameCount() + 1) % 10 != 0) world->Step();
  }

  test::HeadlessWorld world;
  GameObject* figure = nullptr;
  DistanceOccluder* occluder = nullptr;
  SpriteRenderer* sprite = nullptr;
  MeshRenderer* mesh = nullptr;
};

TEST_F(OccluderTest, HiddenAtStartWhileTheFigureIsFar) {
  EXPECT_TRUE(occluder->Player);
  EXPECT_TRUE(hidden());
  EXPECT_FALSE(occluder->activated);
  // Forty frames hold four tenth frames, so the distance is looked at repeatedly.
  world->RunFrames(40);
  EXPECT_TRUE(hidden());
}

TEST_F(OccluderTest, AtFortyUnitsItShowsOnTheNextTenthFrame) {
  StepToBeforeTenth();
  world->Step();  // a tenth frame passes with the figure still far
  figure->transform().localPosition = {0, 0, 60};  // exactly 40 away
  StepToBeforeTenth();
  // The figure is already in range, yet nothing shows before the tenth frame.
  EXPECT_TRUE(hidden());
  world->Step();
  EXPECT_EQ(Time::frameCount() % 10, 0);
  EXPECT_TRUE(shown());
  EXPECT_TRUE(occluder->activated);
}

TEST_F(OccluderTest, AtFortyPointOneItStaysHidden) {
  // 100 - 59.9 is 40.1, just past the limit that exactly 40 still meets.
  figure->transform().localPosition = {0, 0, 59.9f};
  world->RunFrames(30);
  EXPECT_TRUE(hidden());
}

TEST_F(OccluderTest, OnceShownItStaysShownAfterTheFigurePassed) {
  figure->transform().localPosition = {0, 0, 90};
  // Ten frames in a row always include one divisible by ten.
  world->RunFrames(10);
  ASSERT_TRUE(shown());
  figure->transform().localPosition = {0, 0, 400};
  world->RunFrames(30);
  EXPECT_TRUE(shown());
}

TEST(OccluderAlone, ANearObjectShowsAsSoonAsTheFigureIsFound) {
  test::HeadlessWorld world;
  GameObject* thing = world->CreateObject("Lamp");
  auto* occluder = thing->AddComponent<DistanceOccluder>();
  auto* sprite = thing->AddComponent<SpriteRenderer>();
  occluder->Renderers = {sprite};
  world->RunFrames(5);
  // No figure: hidden, still searching once a frame.
  EXPECT_FALSE(sprite->enabled());
  EXPECT_EQ(world->routines().runningCount(), 1u);
  GameObject* figure = world->CreateObject("Figure");
  figure->tag = "Player";
  figure->transform().localPosition = {0, 0, 10};
  world->RunFrames(2);
  EXPECT_TRUE(sprite->enabled());
  // The routine has ended, so a shown object costs no further work per frame.
  EXPECT_EQ(world->routines().runningCount(), 0u);
}

}  // namespace
}  // namespace glyph

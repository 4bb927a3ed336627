// Trigger contacts: enter once per contact, exit when it ends, no tunnelling through thin triggers.
#include <gtest/gtest.h>

#include "engine/physics.h"
#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Counts the contacts told to its object and keeps the tag of the collider on the other side, so a
// test can check both ends of one contact.
struct Counter : Component {
  int enters = 0, exits = 0;
  std::string lastTag;
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    lastTag = other.tag();
  }
  void OnTriggerExit(Collider&) override { ++exits; }
};

// Moves along +z at a fixed speed each fixed step, as the figure does.
struct Runner : Component {
  float speed = 7;
  void FixedUpdate() override { transform().localPosition.z += speed * Time::fixedDeltaTime(); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  // A solid collider with a body, carried along +z by Runner. It is only 0.01 deep, or 0.01 in
  // radius, so its own size hardly helps it to touch a gate.
  GameObject* MakeMover(float speed, bool sphere = false) {
    GameObject* p = world->CreateObject("Figure");
    p->tag = "Player";
    if (sphere) p->AddComponent<SphereCollider>()->radius = 0.01f;
    else p->AddComponent<BoxCollider>()->size = {0.5f, 1, 0.01f};
    p->GetComponent<Collider>()->isTrigger = false;
    p->AddComponent<Rigidbody>();
    p->AddComponent<Runner>()->speed = speed;
    return p;
  }
  // Depth is the full thickness along z, so a sphere gets half of it as its radius. The gate is
  // centred on z.
  GameObject* MakeTrigger(float z, float depth, bool sphere = false) {
    GameObject* o = world->CreateObject("Gate");
    o->tag = "Obstacle";
    o->transform().localPosition = {0, 0, z};
    if (sphere) o->AddComponent<SphereCollider>()->radius = depth / 2;
    else o->AddComponent<BoxCollider>()->size = {2, 2, depth};
    return o;
  }
  test::HeadlessWorld world;
};

TEST_F(PhysicsTest, EnterOncePerContactWithTheOthersTag) {
  GameObject* mover = MakeMover(7);
  auto* moverCounter = mover->AddComponent<Counter>();
  auto* gateCounter = MakeTrigger(3, 1)->AddComponent<Counter>();
  // Two seconds at 7 units a second is about 14 units. The gate reaches from 2.5 to 3.5, so the
  // mover is through it and out again, which gives the one exit.
  world->RunFor(2);
  EXPECT_EQ(gateCounter->enters, 1);
  EXPECT_EQ(gateCounter->lastTag, "Player");
  EXPECT_EQ(moverCounter->enters, 1);
  EXPECT_EQ(moverCounter->lastTag, "Obstacle");
  EXPECT_EQ(gateCounter->exits, 1);
}

TEST_F(PhysicsTest, FastMoverDoesNotTunnelThroughThinTriggers) {
  struct Case {
    float speed;
    float depth;
    bool sphere;
  };
  // 7 u/s moves 0.14 per step; much faster movers and paper-thin gates too.
  for (Case c : {Case{7, 0.001f, false}, Case{70, 0.001f, false}, Case{700, 0.01f, false}, Case{7, 0.001f, true},
                 Case{300, 0.02f, true}}) {
    // Each case has a world of its own, so that no gate or mover of an earlier case is counted in
    // this one.
    test::HeadlessWorld w;
    GameObject* p = w->CreateObject("Figure");
    if (c.sphere) p->AddComponent<SphereCollider>()->radius = 0.01f;
    else p->AddComponent<BoxCollider>()->size = {0.5f, 1, 0.01f};
    p->AddComponent<Rigidbody>();
    p->AddComponent<Runner>()->speed = c.speed;
    int hits = 0;
    for (int i = 1; i <= 10; ++i) {
      GameObject* g = w->CreateObject("Gate");
      // Steps of 0.14 end at 3.64 and 3.78, on either side of the first gate at 3.713. At that
      // speed it is met only if the path between two steps is tested.
      g->transform().localPosition = {0, 0, i * 3.7f + 0.013f};
      if (c.sphere) g->AddComponent<SphereCollider>()->radius = c.depth;
      else g->AddComponent<BoxCollider>()->size = {2, 2, c.depth};
      g->AddComponent<Counter>();
    }
    // Long enough for 40 units, past the last gate at 37.013, plus a second. The speed is capped
    // at 40 so that the fastest movers still run for 2 seconds: at 7 it is about 6.7 seconds, at
    // 700 it is 2.
    w->RunFor(40.0 / std::min(c.speed, 40.0f) + 1);
    for (auto* counter : w->FindObjectsOfType<Counter>()) hits += counter->enters;
    EXPECT_EQ(hits, 10) << "speed " << c.speed << " depth " << c.depth << " sphere " << c.sphere;
  }
}

TEST_F(PhysicsTest, ABodyAddedOrRemovedLaterMakesItsObjectAMoverOrNot) {
  // A box moved by hand with no body is not swept: it passes the thin gate unseen.
  GameObject* mover = world->CreateObject("Figure");
  mover->tag = "Player";
  mover->AddComponent<BoxCollider>()->size = {0.5f, 1, 0.01f};
  mover->GetComponent<Collider>()->isTrigger = false;
  mover->AddComponent<Runner>()->speed = 50;
  auto* first = MakeTrigger(2, 0.05f)->AddComponent<Counter>();
  // Half a second at speed 50 is about 25 units, far beyond the gate at 2, so a count of zero
  // doesn't come from stopping short.
  world->RunFor(0.5);
  EXPECT_EQ(first->enters, 0);
  // With a body it is swept and meets the next gate.
  mover->AddComponent<Rigidbody>();
  // Placed from where the mover is now, since it has already run past the first gate. 5 units
  // ahead is well within the next 25.
  auto* second = MakeTrigger(mover->transform().position().z + 5, 0.05f)->AddComponent<Counter>();
  world->RunFor(0.5);
  EXPECT_EQ(second->enters, 1);
  // Without it again, the one after is missed.
  world->Destroy(mover->GetComponent<Rigidbody>());
  // Destroy waits for the end of the frame, so one frame is run to take the body off before the
  // third gate is placed.
  world->Step();
  auto* third = MakeTrigger(mover->transform().position().z + 5, 0.05f)->AddComponent<Counter>();
  world->RunFor(0.5);
  EXPECT_EQ(third->enters, 0);
}

TEST_F(PhysicsTest, DisabledTriggerMakesNoContactAndMissIsNoContact) {
  MakeMover(7);
  GameObject* off = MakeTrigger(2, 1);
  auto* offCounter = off->AddComponent<Counter>();
  // This gate is in the mover's way, and one second at 7 units carries the mover past it. Only the
  // disabled collider keeps the count at zero.
  off->GetComponent<Collider>()->SetEnabled(false);
  GameObject* aside = MakeTrigger(2, 1);
  aside->transform().localPosition.x = 5;  // beside the road
  auto* asideCounter = aside->AddComponent<Counter>();
  world->RunFor(1);
  EXPECT_EQ(offCounter->enters, 0);
  EXPECT_EQ(asideCounter->enters, 0);
}

TEST_F(PhysicsTest, NoContactWhileTimeScaleIsZero) {
  MakeMover(7);
  auto* gate = MakeTrigger(0.5f, 0.2f)->AddComponent<Counter>();
  // The scale is static and not part of this test's world, so it has to be put back to 1 below.
  // That also shows the same gate is met as soon as time runs.
  Time::SetTimeScale(0);
  world->RunFor(1);
  EXPECT_EQ(gate->enters, 0);
  Time::SetTimeScale(1);
  world->RunFor(1);
  EXPECT_EQ(gate->enters, 1);
}

// A body put somewhere else and teleported jumps there: its next sweep starts at the new place, so a
// trigger between the two is not touched; moved the same way without the teleport, it sweeps
// through the trigger and touches it.
TEST_F(PhysicsTest, ABodyTeleportedPastATriggerDoesNotTouchIt) {
  for (const bool teleported : {true, false}) {
    SCOPED_TRACE(teleported ? "teleported" : "moved");
    test::HeadlessWorld w;
    GameObject* body = w->CreateObject("Figure");
    body->tag = "Player";
    body->AddComponent<BoxCollider>()->size = {0.5f, 1, 0.01f};
    body->GetComponent<Collider>()->isTrigger = false;
    body->AddComponent<Rigidbody>();
    GameObject* gate = w->CreateObject("Gate");
    gate->transform().localPosition = {0, 0, 5};
    gate->AddComponent<BoxCollider>()->size = {2, 2, 0.2f};
    auto* touched = gate->AddComponent<Counter>();
    w->RunFrames(3);  // the body's sweeps start at 0
    for (const float z : {10.0f, 0.0f}) {  // past the gate, then back before it
      body->transform().SetPosition({0, 0, z});
      if (teleported) w->physics().Teleport(body->GetComponent<Collider>());
      w->RunFrames(3);
    }
    EXPECT_EQ(touched->enters, teleported ? 0 : 2);
  }
}

TEST(PhysicsMath, SweptBoxTest) {
  // The first path runs through the thin plate at 0.5 between its ends. The second stops at 0.3,
  // and 0.1 more reaches just 0.4. The third passes the plate's depth but stays at x = 3, outside
  // its width.
  EXPECT_TRUE(Physics::SweptBoxHitsBox({0, 0, 0}, {0, 0, 1}, {0.1f, 0.1f, 0.1f}, {0, 0, 0.5f}, {1, 1, 0.0001f}));
  EXPECT_FALSE(Physics::SweptBoxHitsBox({0, 0, 0}, {0, 0, 0.3f}, {0.1f, 0.1f, 0.1f}, {0, 0, 0.5f}, {1, 1, 0.0001f}));
  EXPECT_FALSE(Physics::SweptBoxHitsBox({3, 0, 0}, {3, 0, 1}, {0.1f, 0.1f, 0.1f}, {0, 0, 0.5f}, {1, 1, 0.1f}));
}

}  // namespace
}  // namespace glyph

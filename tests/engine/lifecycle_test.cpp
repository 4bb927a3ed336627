// Component lifecycle order, activation, templates, destroy timing and finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"
#include "tests/support/headless_world.h"

namespace glyph {
namespace {

// Where the recorders write, null outside a test. The fixture's vector is destroyed before its
// world, so a recorder called while the world goes must find null here and not a dead vector.
std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string id) : id_(std::move(id)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }

 private:
  void Note(const char* what) {
    if (g_calls) g_calls->push_back(id_ + "." + what);
  }
  std::string id_;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = &calls; }
  void TearDown() override { g_calls = nullptr; }
  // Hands over the calls noted so far and leaves the list empty, so each expectation sees just
  // what happened since the previous Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  test::HeadlessWorld world;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFrameOrder) {
  GameObject* o = world->CreateObject("o");
  o->AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));  // at creation
  world->Step();  // 1/60 s: no fixed step yet (0.02 s)
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
  world->Step();  // 2/60 s crosses 0.02
  EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// A class that leaves the per-frame calls to the base, and one below it that updates.
struct Quiet : Component {};
// Derives from Quiet on purpose: if the loop judged a component by its base class, these overrides
// would be skipped.
struct Busy : Quiet {
  int updates = 0, lates = 0;
  void Update() override { ++updates; }
  void LateUpdate() override { ++lates; }
};

TEST_F(LifecycleTest, TheLoopSkipsOnlyTheCallsAClassDoesNotMake) {
  GameObject* o = world->CreateObject("o");
  o->AddComponent<Quiet>();
  auto* busy = o->AddComponent<Busy>();
  world->RunFrames(30);
  EXPECT_EQ(busy->updates, 30);
  EXPECT_EQ(busy->lates, 30);
  // Disabled and enabled again, it is called again.
  busy->SetEnabled(false);
  world->RunFrames(5);
  busy->SetEnabled(true);
  world->RunFrames(5);
  // 30 from the first run and 5 after enabling again; the five frames spent disabled add nothing.
  EXPECT_EQ(busy->updates, 35);
}

// What the engine learns of a class (Quiet has nothing to do at its start nor in a frame, so its
// later components are not even started) holds for that class only: the classes below it that
// start or update are called as ever, made before or after it was learnt.
struct StartsOnly : Quiet {
  int starts = 0;
  void Start() override { ++starts; }
};

TEST_F(LifecycleTest, WhatAClassIsKnownNotToDoHoldsForThatClassOnly) {
  world->CreateObject("first")->AddComponent<Quiet>();
  world->RunFrames(2);  // learnt: Quiet starts and updates through the bases
  GameObject* later = world->CreateObject("later");
  later->AddComponent<Quiet>();
  // Both are made after Quiet has been learnt and sit on the same object as a Quiet, so neither
  // the base class nor the neighbour may silence them.
  auto* busy = later->AddComponent<Busy>();
  auto* starting = later->AddComponent<StartsOnly>();
  world->RunFrames(10);
  EXPECT_EQ(busy->updates, 10);
  EXPECT_EQ(busy->lates, 10);
  EXPECT_EQ(starting->starts, 1);
  // By now a StartsOnly has already been started once. A later one must still get its own Start,
  // in the first frame after it is made.
  auto* again = world->CreateObject("again")->AddComponent<StartsOnly>();
  world->RunFrames(1);
  EXPECT_EQ(again->starts, 1);
}

TEST_F(LifecycleTest, DisableAndDestroyGoChildrenFirstEnableParentFirst) {
  GameObject* parent = world->CreateObject("p");
  GameObject* child = world->CreateObject("c", &parent->transform());
  parent->AddComponent<Recorder>("p");
  child->AddComponent<Recorder>("c");
  world->Step();
  // Drops the calls of creation and of the first frame, so that the next list holds the
  // deactivation alone.
  Take();
  parent->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"c.OnDisable", "p.OnDisable"}));
  // The child's own flag stays true while its parent holds it inactive. That is why it comes back
  // with the parent below, without a SetActive of its own.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  world->Step();
  EXPECT_TRUE(Take().empty());  // nothing updates while inactive
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"p.OnEnable", "c.OnEnable"}));
  // The child is finished with, OnDisable then OnDestroy, before the parent's first call, so a
  // parent's OnDestroy runs after its children's.
  world->DestroyImmediate(parent);
  EXPECT_EQ(Take(), (Calls{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
  GameObject* o = world->CreateObject("o");
  // The object is inactive before the component is added, so Awake is held back as well as
  // OnEnable until the object is first activated.
  o->SetActive(false);
  o->AddComponent<Recorder>("a");
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      if (!done) {
        // Set before the object is made, so that later frames don't spawn another and mix its
        // calls into the list.
        done = true;
        world().CreateObject("late")->AddComponent<Recorder>("late");
      }
    }
  };
  world->CreateObject("s")->AddComponent<Spawner>();
  world->Step();
  // Awake and OnEnable run inside AddComponent, in the middle of the spawner's Update. Start,
  // Update and LateUpdate are all absent from this frame.
  EXPECT_EQ(Take(), (Calls{"late.Awake", "late.OnEnable"}));
  world->Step();
  auto next = Take();
  ASSERT_GE(next.size(), 2u);
  // Just the first call is compared. This second step also crosses 0.02 s, so a fixed step is due
  // in it, and Start has to come before that too.
  EXPECT_EQ(next[0], "late.Start");
}

TEST_F(LifecycleTest, DestroyWaitsForEndOfFrameImmediateDoesNot) {
  // Static because a local struct can't use the automatic variables of the function around it. It
  // is reset separately since a static keeps its value if the test is run again in the same
  // process.
  static bool stillHere;
  stillHere = false;
  struct SelfDestroy : Component {
    void Update() override {
      world().Destroy(gameObject());
      stillHere = !gameObject()->destroyed();
    }
  };
  GameObject* o = world->CreateObject("o");
  o->AddComponent<SelfDestroy>();
  // Added after SelfDestroy, so its Start and Update show that an object already marked for
  // destruction still gets the rest of its frame.
  o->AddComponent<Recorder>("r");
  Ref<GameObject> ref(o);
  Take();
  world->Step();
  EXPECT_TRUE(stillHere);
  auto calls = Take();
  // The recorder still gets this frame's LateUpdate, then goes at the end of the frame.
  EXPECT_EQ(calls, (Calls{"r.Start", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
  // The Ref reads as empty once its object is gone. The raw pointer can't tell, so it isn't used
  // after the step.
  EXPECT_FALSE(ref);
  EXPECT_EQ(world->Find("o"), nullptr);
}

TEST_F(LifecycleTest, TemplateWakesWholeTreeAfterItIsBuilt) {
  Template tmpl = [](GameObject& root) {
    root.tag = "Obstacle";
    root.AddComponent<Recorder>("root");
    GameObject* child = root.world().CreateObject("Label", &root.transform());
    child->AddComponent<Recorder>("child");
    child->transform().localPosition = {0, 1, 0};
  };
  GameObject* parent = world->CreateObject("Level");
  parent->transform().localPosition = {0, 0, 10};
  // The position given is local to the parent: {1, 0, 0} under a level at {0, 0, 10} gives {1, 0,
  // 10} in the world, and the label's own {0, 1, 0} on top gives {1, 1, 10}.
  GameObject* made = world->Instantiate(tmpl, &parent->transform(), "Rock", {1, 0, 0});
  EXPECT_EQ(Take(), (Calls{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_EQ(made->transform().position(), (Vec3{1, 0, 10}));
  EXPECT_EQ(made->transform().Find("Label")->position(), (Vec3{1, 1, 10}));
  // Find takes a path of names below the transform. "Rock" is the name passed to Instantiate, and
  // "Label" the one given inside the template.
  EXPECT_EQ(parent->transform().Find("Rock/Label"), made->transform().Find("Label"));
  EXPECT_EQ(world->FindWithTag("Obstacle"), made);
  EXPECT_EQ(world->FindGameObjectsWithTag("Obstacle").size(), 1u);
}

TEST_F(LifecycleTest, FindsSkipInactiveAndDestroyed) {
  GameObject* a = world->CreateObject("A");
  a->tag = "Player";
  GameObject* b = world->CreateObject("A");
  b->tag = "Player";
  // The object made first is the one switched off, so a find that merely took the first match
  // would return it and fail.
  a->SetActive(false);
  EXPECT_EQ(world->FindWithTag("Player"), b);
  EXPECT_EQ(world->Find("A"), b);
  world->DestroyImmediate(b);
  // The inactive object still carries the tag, yet a find must return null and not fall back to
  // it.
  EXPECT_EQ(world->FindWithTag("Player"), nullptr);
  EXPECT_EQ(world->Find("missing"), nullptr);
}

TEST_F(LifecycleTest, ApplicationPauseReachesLiveComponents) {
  world->CreateObject("o")->AddComponent<Recorder>("a");
  Take();
  world->SendApplicationPause(true);
  world->SendApplicationPause(false);
  EXPECT_EQ(Take(), (Calls{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, TransformWorldAndLocal) {
  GameObject* p = world->CreateObject("p");
  p->transform().localPosition = {1, 2, 3};
  p->transform().localScale = {2, 2, 2};
  p->transform().localRotation = Quat::Euler({0, 90, 0});
  GameObject* c = world->CreateObject("c", &p->transform());
  c->transform().localPosition = {0, 0, 1};
  // Scale, then rotation, then position: {0, 0, 1} becomes {0, 0, 2}, turns to {2, 0, 0}, and with
  // the parent's {1, 2, 3} added gives {3, 2, 3}.
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 3, 1e-4);  // +z turned by 90° yaw points to +x, scaled by 2
  EXPECT_NEAR(w.y, 2, 1e-4);
  EXPECT_NEAR(w.z, 3, 1e-4);
  // Takes a world position and works back through the parent's scale and rotation, so the local
  // position becomes about {0, 0, 2} and not {5, 2, 3}.
  c->transform().SetPosition({5, 2, 3});
  EXPECT_NEAR(c->transform().position().x, 5, 1e-4);
  c->transform().SetParent(nullptr);  // keeps the world position
  EXPECT_NEAR(c->transform().localPosition.x, 5, 1e-4);
  // Now p hangs below c, so putting c below p would close a loop. The refused call leaves c where
  // it was, with no parent.
  p->transform().SetParent(&c->transform());
  c->transform().SetParent(&p->transform());  // would make a cycle: refused
  EXPECT_EQ(c->transform().parent(), nullptr);
}

}  // namespace
}  // namespace glyph

namespace glyph {
namespace {

TEST_F(LifecycleTest, DestroyingManyAtOnceKeepsTheRestInOrder) {
  GameObject* parent = world->CreateObject("p");
  std::vector<GameObject*> children, doomed;
  for (int i = 0; i < 6; ++i) {
    children.push_back(world->CreateObject("c" + std::to_string(i), &parent->transform()));
    children.back()->AddComponent<Recorder>("c" + std::to_string(i));
    // Every other child goes: c0, c2 and c4. Gaps spread through the parent's list show whether
    // c1, c3 and c5 close up in their old order.
    if (i % 2 == 0) doomed.push_back(children.back());
  }
  Take();
  world->DestroyImmediate(doomed);
  EXPECT_EQ(Take(), (Calls{"c0.OnDisable", "c0.OnDestroy", "c2.OnDisable", "c2.OnDestroy", "c4.OnDisable", "c4.OnDestroy"}));
  ASSERT_EQ(parent->transform().childCount(), 3);
  EXPECT_EQ(parent->transform().GetChild(0)->gameObject(), children[1]);
  EXPECT_EQ(parent->transform().GetChild(2)->gameObject(), children[5]);
  EXPECT_EQ(parent->transform().Find("c2"), nullptr);
}

// A long level's clear and the sweep after it fetch the objects ahead of their turn; what they
// call, and in which order, is the same as for a short one: tree by tree, children first.
TEST_F(LifecycleTest, ALongClearCallsWhatAShortOneDoes) {
  for (int trees : {4, 3000}) {
    SCOPED_TRACE(trees);
    // A fresh world each round, so that objectCount has nothing left from the round before. Its
    // recorders still write to the fixture's list through g_calls.
    test::HeadlessWorld big;
    GameObject* level = big->CreateObject("level");
    std::vector<GameObject*> doomed, kept;
    Calls expected;
    for (int i = 0; i < trees; ++i) {
      const std::string id = std::to_string(i);
      GameObject* root = big->CreateObject("r" + id, &level->transform());
      GameObject* plate = big->CreateObject("p" + id, &root->transform());
      GameObject* shape = big->CreateObject("s" + id, &root->transform());
      GameObject* glow = big->CreateObject("g" + id, &shape->transform());
      for (auto [o, name] : {std::pair{root, "r"}, {plate, "p"}, {shape, "s"}, {glow, "g"}})
        o->AddComponent<Recorder>(name + id);
      // One tree in three stays, scattered among the doomed: of 4 trees it is number 1, of 3000 it
      // is 1000 of them.
      if (i % 3 == 1) {
        kept.push_back(root);
        continue;
      }
      doomed.push_back(root);
      // Children in the order made, each with its own subtree first: the plate, then the glow
      // before the shape that holds it, and the root last.
      for (const char* name : {"p", "g", "s", "r"}) {
        expected.push_back(name + id + ".OnDisable");
        expected.push_back(name + id + ".OnDestroy");
      }
    }
    big->Step();
    Take();
    big->DestroyImmediate(doomed);
    EXPECT_EQ(Take(), expected);
    big->Step();
    // The level itself and four objects for each kept tree: 5 after the short round, 4001 after
    // the long one.
    EXPECT_EQ(big->objectCount(), 1 + 4 * kept.size());
    ASSERT_EQ(level->transform().childCount(), static_cast<int>(kept.size()));
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(level->transform().GetChild(static_cast<int>(i))->gameObject(), kept[i]);
    // The kept recorders were updated in the last step. Those calls must go, or the next round
    // would start with them in its list.
    Take();
  }
}

// A long level's first frame starts thousands of components, fetching those ahead of their turn;
// each starts once, in the order made, and one destroyed by an earlier Start never starts.
class DestroysInStart : public Component {
 public:
  // The victim is held as a raw pointer, so it must still be alive when this Start runs.
  explicit DestroysInStart(GameObject* victim) : victim_(victim) {}
  void Start() override {
    if (g_calls) g_calls->push_back("killer.Start");
    world().DestroyImmediate(victim_);
  }

 private:
  GameObject* victim_;
};

TEST_F(LifecycleTest, ALongRunOfStartsStartsEachOnceInOrder) {
  for (int count : {4, 3000}) {
    SCOPED_TRACE(count);
    test::HeadlessWorld big;
    GameObject* level = big->CreateObject("level");
    std::vector<GameObject*> made;
    for (int i = 0; i < count; ++i) made.push_back(big->CreateObject("o" + std::to_string(i), &level->transform()));
    // The object right after the killer's, so it is next but one in line when it dies: with 4
    // objects the killer is on number 2 and the victim is number 3; with 3000 they are 1500 and
    // 1501.
    GameObject* victim = made[static_cast<size_t>(count / 2 + 1)];
    Calls expected;
    for (int i = 0; i < count; ++i) {
      const std::string id = std::to_string(i);
      if (i == count / 2) {
        made[static_cast<size_t>(i)]->AddComponent<DestroysInStart>(victim);
        expected.push_back("killer.Start");
      }
      // The killer's object gets a recorder as well, added after the killer. For 4 objects the
      // expected starts are therefore 0, 1, killer, 2.
      made[static_cast<size_t>(i)]->AddComponent<Recorder>(id);
      if (made[static_cast<size_t>(i)] != victim) expected.push_back(id + ".Start");
    }
    Take();
    big->Step();
    Calls starts;
    // The step also notes updates, and the victim's OnDisable and OnDestroy. Just the starts are
    // compared here.
    for (const std::string& call : Take())
      if (call.ends_with(".Start")) starts.push_back(call);
    EXPECT_EQ(starts, expected);
    EXPECT_EQ(big->objectCount(), static_cast<size_t>(count));  // the level and all but the victim
  }
}

}  // namespace
}  // namespace glyph
